-- Post-graduate seat allotment: the course master (entdeg), the applicant
-- master (entstudadm), the college options (entoptions), the category master
-- (entmascat), the seat matrix (entseatmatrix), the current allotments
-- (entseatallot) with their history (entseatrecord), and the list of
-- college-wise allotments (entcandlist_new). The admission portal and the
-- office set-up fill most columns; the allotments keep the seat counters,
-- write allotments and their history and copy them onto the applicant rows.
-- The applicants' course rows with their ranks (entoptdeg) and the merit list
-- (entcandlist) are filled by the rank generation and the merit list; they
-- are made here, first, with the columns the allotments read and write, and
-- the later files add their own columns.

create table if not exists entdeg (
  fdegree varchar(5) not null primary key,
  fdescpn varchar(100),
  forder int,
  fdeleted varchar(1),
  flock varchar(1),
  fdisplay varchar(1)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entstudadm (
  fappno varchar(20) not null primary key,
  fname varchar(100),
  fregno varchar(20),
  fmobileno varchar(15),
  funiv varchar(3),
  funivstud varchar(1),
  fqdegree varchar(10),
  fqregno varchar(20),
  fcategory varchar(10),
  fcategory_ver varchar(10),
  fhk varchar(3),
  fhk_ver varchar(3),
  fkanm varchar(3), fnss varchar(3), fncc varchar(3), fsports varchar(3), fdefence varchar(3),
  fpdp varchar(3), fcoh varchar(3), fexservice varchar(3), fcovid varchar(3), fhandicap varchar(3),
  fsplcat varchar(100),
  fsplcatmarks decimal(10,2),
  fquota varchar(50),
  fapprstatus varchar(20),
  fpaystatus varchar(20),
  fadmpaystatus varchar(20),
  fpriority int,
  fdegree varchar(5),
  fcollcode varchar(10),
  fround int,
  frank int,
  fseatcat varchar(10),
  freserve varchar(3)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entoptions (
  fappno varchar(20) not null,
  fdegree varchar(5) not null,
  fcollcode varchar(10) not null,
  fpriority int,
  fcancel varchar(1),
  fentoptround varchar(2),
  frank int,
  fseatcat varchar(10),
  freserve varchar(3),
  falloted varchar(1),
  fallotdate datetime,
  fallotno varchar(20),
  fround int,
  primary key (fappno, fdegree, fcollcode),
  key entoptions_course (fdegree, fcollcode)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entmascat (
  fcategory varchar(10) not null primary key,
  forder int
) engine=InnoDB default charset=utf8mb4;

-- fcatcode of a quota "P" row may list several category codes joined by "*".
create table if not exists entseatmatrix (
  fdegree varchar(5) not null,
  fcollcode varchar(10) not null,
  fcatcode varchar(100) not null,
  freserve varchar(3) not null,
  fquota varchar(3) not null,
  funiv varchar(3),
  fintake int,
  ftotseats int,
  fallotseats int,
  fpendseats int,
  fcanseats int,
  fdeleted varchar(1),
  key entseatmatrix_seat (fdegree, fcollcode, fquota)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entseatallot (
  fappno varchar(20) not null,
  fdegree varchar(5),
  fcollcode varchar(10),
  frank int,
  fcatcode varchar(100),
  freserve varchar(3),
  fquota varchar(3),
  funiv varchar(3),
  fallotround int,
  fallotdate datetime,
  fpriority int,
  fpaymentstatus varchar(20),
  fsuspend varchar(1),
  fcancel varchar(1),
  fcanremarks varchar(200),
  fadmfee decimal(10,2),
  fpaymentid varchar(50),
  forderid varchar(50),
  fpaytype varchar(20),
  fpaymentdate datetime,
  fseatstatus varchar(50),
  fchoice varchar(1),
  fchoicedate datetime,
  key entseatallot_app (fappno, fallotround),
  key entseatallot_course (fdegree, fcollcode)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entseatrecord (
  fappno varchar(20) not null,
  fdegree varchar(5),
  fcollcode varchar(10),
  frank int,
  fcatcode varchar(100),
  freserve varchar(3),
  fallotdate datetime,
  fallotround int,
  fpriority int,
  funiv varchar(3),
  fquota varchar(3),
  fseatstatus varchar(100),
  fpaymentstatus varchar(20),
  fsuspend varchar(1),
  key entseatrecord_app (fappno, fallotround)
) engine=InnoDB default charset=utf8mb4;

-- The applicants' course rows (ranks from the rank generation); the columns
-- the allotments read and write.
create table if not exists entoptdeg (
  fappno varchar(20) not null,
  fdegree varchar(5) not null,
  frank int,
  primary key (fappno, fdegree)
) engine=InnoDB default charset=utf8mb4;
alter table entoptdeg add column if not exists frank int;
alter table entoptdeg add column if not exists fcollcode varchar(10);
alter table entoptdeg add column if not exists fseatcat varchar(10);
alter table entoptdeg add column if not exists freserve varchar(3);
alter table entoptdeg add column if not exists fround int;
alter table entoptdeg add column if not exists fpriority int;

-- The merit list; the columns the college-wise allotments select on and copy.
create table if not exists entcandlist (
  fdegree varchar(5) not null,
  fappno varchar(20) not null,
  primary key (fdegree, fappno)
) engine=InnoDB default charset=utf8mb4;
alter table entcandlist add column if not exists fregno varchar(20);
alter table entcandlist add column if not exists fname varchar(100);
alter table entcandlist add column if not exists fcategory varchar(10);
alter table entcandlist add column if not exists fspcat varchar(100);
alter table entcandlist add column if not exists funiv varchar(50);
alter table entcandlist add column if not exists fhk varchar(3);
alter table entcandlist add column if not exists funivstud varchar(1);
alter table entcandlist add column if not exists fqdegree varchar(10);
alter table entcandlist add column if not exists fqregno varchar(20);
alter table entcandlist add column if not exists famo decimal(10,2);
alter table entcandlist add column if not exists fbmo decimal(10,2);
alter table entcandlist add column if not exists fcmo decimal(10,2);
alter table entcandlist add column if not exists fdmo decimal(10,2);
alter table entcandlist add column if not exists femo decimal(10,2);
alter table entcandlist add column if not exists ffmo decimal(10,2);
alter table entcandlist add column if not exists famm decimal(10,2);
alter table entcandlist add column if not exists fbmm decimal(10,2);
alter table entcandlist add column if not exists fcmm decimal(10,2);
alter table entcandlist add column if not exists fdmm decimal(10,2);
alter table entcandlist add column if not exists femm decimal(10,2);
alter table entcandlist add column if not exists ffmm decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksa decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksb decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksc decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksd decimal(10,2);
alter table entcandlist add column if not exists fmaxmarkse decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksf decimal(10,2);
alter table entcandlist add column if not exists fmarksa decimal(10,2);
alter table entcandlist add column if not exists fmarksb decimal(10,2);
alter table entcandlist add column if not exists fmarksc decimal(10,2);
alter table entcandlist add column if not exists fmarksd decimal(10,2);
alter table entcandlist add column if not exists fmarkse decimal(10,2);
alter table entcandlist add column if not exists fmarksf decimal(10,2);
alter table entcandlist add column if not exists ftotsec decimal(10,2);
alter table entcandlist add column if not exists ftotmax decimal(10,2);
alter table entcandlist add column if not exists fototsec decimal(10,2);
alter table entcandlist add column if not exists fototmax decimal(10,2);
alter table entcandlist add column if not exists fper decimal(10,2);
alter table entcandlist add column if not exists foper decimal(10,2);
alter table entcandlist add column if not exists feffper decimal(10,2);
alter table entcandlist add column if not exists fper3 decimal(10,2);
alter table entcandlist add column if not exists fper2 decimal(10,2);
alter table entcandlist add column if not exists fper1 decimal(10,2);
alter table entcandlist add column if not exists frank int;
alter table entcandlist add column if not exists frank1 int;
alter table entcandlist add column if not exists fentmarks decimal(10,2);
alter table entcandlist add column if not exists freject varchar(1);

-- One row per college-wise allotment of one applicant to one college for one
-- course: the merit-list row copied, then the allotment. fallotno numbers the
-- rows as they are inserted, so the seat display finds the latest allotment.
create table if not exists entcandlist_new (
  fdegree varchar(5),
  fappno varchar(20),
  fregno varchar(20),
  fname varchar(100),
  fcategory varchar(10),
  fspcat varchar(100),
  funiv varchar(50),
  fhk varchar(3),
  funivstud varchar(1),
  fqdegree varchar(10),
  fqregno varchar(20),
  famo decimal(10,2), fbmo decimal(10,2), fcmo decimal(10,2),
  fdmo decimal(10,2), femo decimal(10,2), ffmo decimal(10,2),
  famm decimal(10,2), fbmm decimal(10,2), fcmm decimal(10,2),
  fdmm decimal(10,2), femm decimal(10,2), ffmm decimal(10,2),
  fmaxmarksa decimal(10,2), fmaxmarksb decimal(10,2), fmaxmarksc decimal(10,2),
  fmaxmarksd decimal(10,2), fmaxmarkse decimal(10,2), fmaxmarksf decimal(10,2),
  fmarksa decimal(10,2), fmarksb decimal(10,2), fmarksc decimal(10,2),
  fmarksd decimal(10,2), fmarkse decimal(10,2), fmarksf decimal(10,2),
  ftotsec decimal(10,2), ftotmax decimal(10,2),
  fototsec decimal(10,2), fototmax decimal(10,2),
  fper decimal(10,2), foper decimal(10,2), feffper decimal(10,2),
  fper3 decimal(10,2), fper2 decimal(10,2), fper1 decimal(10,2),
  frank int,
  frank1 int,
  fentmarks decimal(10,2),
  fallotquota varchar(20),
  fallotcoll varchar(10),
  fallotcatcode varchar(100),
  fmoduser varchar(20),
  fmoddate datetime,
  ftype varchar(1),
  fround varchar(3),
  fallotreserve varchar(1),
  fallotno int not null auto_increment,
  unique key entcandlist_new_no (fallotno),
  key entcandlist_new_course (fdegree, fallotcoll, ftype)
) engine=InnoDB default charset=utf8mb4;
