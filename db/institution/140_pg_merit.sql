-- Post-graduate merit list: what the merit computation reads (the course
-- rows with entrance marks and presence, the applicant master, the
-- university's own valuation marks and attempts) and the stored candidate
-- list (entcandlist) it writes with the ranks. Tables another file has made
-- already get only the columns the merit list needs.

create table if not exists entdeg (
  fdegree varchar(5) not null primary key,
  fdescpn varchar(100),
  forder int,
  fdeleted varchar(1)
) engine=InnoDB default charset=utf8mb4;

-- One row per applicant and course; frank is the applicant's rank in it.
create table if not exists entoptdeg (
  fappno varchar(20) not null,
  fdegree varchar(5) not null,
  frank int,
  primary key (fappno, fdegree)
) engine=InnoDB default charset=utf8mb4;
alter table entoptdeg add column if not exists fregno varchar(20);
alter table entoptdeg add column if not exists fentmarks decimal(10,2);
alter table entoptdeg add column if not exists fpresent varchar(1);
alter table entoptdeg add column if not exists frank int;

create table if not exists entstudadm (
  fappno varchar(20) not null primary key,
  fname varchar(100)
) engine=InnoDB default charset=utf8mb4;
alter table entstudadm add column if not exists fpaystatus varchar(20);
alter table entstudadm add column if not exists fqdegree varchar(10);
alter table entstudadm add column if not exists fqregno varchar(20);
alter table entstudadm add column if not exists funivstud varchar(1);
alter table entstudadm add column if not exists funiv varchar(3);
alter table entstudadm add column if not exists fregno varchar(20);
alter table entstudadm add column if not exists fcategory varchar(10);
alter table entstudadm add column if not exists fhk varchar(3);
alter table entstudadm add column if not exists fmobileno varchar(15);
alter table entstudadm add column if not exists fkanm varchar(3);
alter table entstudadm add column if not exists fnss varchar(3);
alter table entstudadm add column if not exists fncc varchar(3);
alter table entstudadm add column if not exists fsports varchar(3);
alter table entstudadm add column if not exists fdefence varchar(3);
alter table entstudadm add column if not exists fpdp varchar(3);
alter table entstudadm add column if not exists fcoh varchar(3);
alter table entstudadm add column if not exists fexservice varchar(3);
alter table entstudadm add column if not exists fcovid varchar(3);
alter table entstudadm add column if not exists fhandicap varchar(3);

-- Attempts per semester (A to F) of the university's own students; the
-- degree code may carry the characters "2" and "3".
create table if not exists entattempt (
  fdegree varchar(10) not null,
  fregno varchar(20) not null,
  fnoatta int, fnoattb int, fnoattc int, fnoattd int, fnoatte int, fnoattf int,
  key entattempt_student (fregno, fdegree)
) engine=InnoDB default charset=utf8mb4;

-- The university's own valuation marks of its students, per exam letter A to
-- F and subject.
create table if not exists entvalmarks (
  fdegree varchar(10) not null,
  fregno varchar(20) not null,
  fexamno varchar(1) not null,
  fnewsub varchar(20),
  fsubtype varchar(5),
  fmarks decimal(10,2),
  fmaxmarks decimal(10,2),
  key entvalmarks_student (fregno, fdegree)
) engine=InnoDB default charset=utf8mb4;
alter table entvalmarks add column if not exists fsubcode varchar(20) not null default '';

create table if not exists entseatallot (
  fappno varchar(20) not null,
  fdegree varchar(5),
  fcollcode varchar(10),
  fpaymentstatus varchar(20),
  fcancel varchar(1),
  fadmfee decimal(10,2)
) engine=InnoDB default charset=utf8mb4;

-- The stored candidate list: one row per course and applicant, the merit
-- row of the computation, its rank (frank), a second rank (frank1) and the
-- rejection flag (freject, 'T') set from outside. Rows go in by column name.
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
alter table entcandlist add column if not exists funivstud1 varchar(1);
alter table entcandlist add column if not exists fqdegree varchar(10);
alter table entcandlist add column if not exists fqregno1 varchar(20);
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
alter table entcandlist add column if not exists fdegree1 varchar(5);
alter table entcandlist add column if not exists fappno1 varchar(20);
alter table entcandlist add column if not exists fqregno varchar(20);
alter table entcandlist add column if not exists funivstud varchar(1);
alter table entcandlist add column if not exists fregno1 varchar(20);
alter table entcandlist add column if not exists fnoatta int;
alter table entcandlist add column if not exists fnoattb int;
alter table entcandlist add column if not exists fnoattc int;
alter table entcandlist add column if not exists fnoattd int;
alter table entcandlist add column if not exists fnoatte int;
alter table entcandlist add column if not exists fnoattf int;
alter table entcandlist add column if not exists fentmarks decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksa decimal(10,2);
alter table entcandlist add column if not exists fmarksa decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksb decimal(10,2);
alter table entcandlist add column if not exists fmarksb decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksc decimal(10,2);
alter table entcandlist add column if not exists fmarksc decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksd decimal(10,2);
alter table entcandlist add column if not exists fmarksd decimal(10,2);
alter table entcandlist add column if not exists fmaxmarkse decimal(10,2);
alter table entcandlist add column if not exists fmarkse decimal(10,2);
alter table entcandlist add column if not exists fmaxmarksf decimal(10,2);
alter table entcandlist add column if not exists fmarksf decimal(10,2);
alter table entcandlist add column if not exists ftotsec decimal(12);
alter table entcandlist add column if not exists ftotmax decimal(12);
alter table entcandlist add column if not exists fototsec decimal(12);
alter table entcandlist add column if not exists fototmax decimal(12);
alter table entcandlist add column if not exists fnoatt decimal(12);
alter table entcandlist add column if not exists fper decimal(12,2);
alter table entcandlist add column if not exists foper decimal(12,2);
alter table entcandlist add column if not exists feffper decimal(12,2);
alter table entcandlist add column if not exists fper3 decimal(12,2);
alter table entcandlist add column if not exists fper2 decimal(12,2);
alter table entcandlist add column if not exists fper1 decimal(12,2);
alter table entcandlist add column if not exists frank int;
alter table entcandlist add column if not exists frank1 int;
alter table entcandlist add column if not exists freject varchar(1);
