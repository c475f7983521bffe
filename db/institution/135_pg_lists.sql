-- Post-graduate lists: the option-wise candidate table (entcandlist_coll) and
-- the open-round columns of the applicants' interest rows (entstudint,
-- 020_institution_tables.sql). The course master, the applicant master, the
-- options, the allotments and the merit list (entcandlist) are made by the
-- allotment and merit-list files; they are made here only when those files
-- have not made them, with the columns the lists read.

create table if not exists entdeg (
  fdegree varchar(5) not null primary key,
  fdescpn varchar(100),
  forder int,
  fdeleted varchar(1)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entstudadm (
  fappno varchar(20) not null primary key,
  fmobileno varchar(15)
) engine=InnoDB default charset=utf8mb4;
alter table entstudadm add column if not exists fmobileno varchar(15);

create table if not exists entoptions (
  fappno varchar(20) not null,
  fdegree varchar(5) not null,
  fcollcode varchar(10) not null,
  primary key (fappno, fdegree, fcollcode)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entseatallot (
  fappno varchar(20) not null,
  fdegree varchar(5),
  fcollcode varchar(10),
  fpaymentstatus varchar(20),
  fcancel varchar(1),
  fadmfee decimal(10,2),
  key entseatallot_course (fdegree, fcollcode)
) engine=InnoDB default charset=utf8mb4;

-- The merit list's columns that the option-wise lists print.
create table if not exists entcandlist (
  fdegree varchar(5) not null,
  fappno varchar(20) not null,
  primary key (fdegree, fappno)
) engine=InnoDB default charset=utf8mb4;
alter table entcandlist add column if not exists fregno varchar(20);
alter table entcandlist add column if not exists fname varchar(100);
alter table entcandlist add column if not exists fcategory varchar(10);
alter table entcandlist add column if not exists fspcat varchar(100);
alter table entcandlist add column if not exists fhk varchar(3);
alter table entcandlist add column if not exists funivstud varchar(1);
alter table entcandlist add column if not exists fqdegree varchar(10);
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
alter table entcandlist add column if not exists fentmarks decimal(10,2);
alter table entcandlist add column if not exists ftotsec decimal(12,0);
alter table entcandlist add column if not exists ftotmax decimal(12,0);
alter table entcandlist add column if not exists fototsec decimal(12,0);
alter table entcandlist add column if not exists fototmax decimal(12,0);
alter table entcandlist add column if not exists fnoatt decimal(12,0);
alter table entcandlist add column if not exists fper decimal(12,2);
alter table entcandlist add column if not exists foper decimal(12,2);
alter table entcandlist add column if not exists feffper decimal(12,2);
alter table entcandlist add column if not exists frank int;
alter table entcandlist add column if not exists freject varchar(1);

-- One row per course, applicant and opted college: the applicant's merit-list
-- row, the two halves of the final score and the final percentage, and the
-- college's code, name and display order. It takes the merit list's columns
-- as they stand, so that a rebuild copies every one of them; fmobileno is the
-- applicant's mobile number, by which the open-round list finds the
-- applicant's interest row.
create table if not exists entcandlist_coll engine=InnoDB default charset=utf8mb4
  select a.*,
    cast(null as decimal(12,2)) as feffper50,
    cast(null as decimal(12,2)) as fentmarks50,
    cast(null as decimal(12,2)) as ffinalper,
    cast(null as char(10) charset utf8mb4) as fcollcode,
    cast(null as char(200) charset utf8mb4) as fcollname,
    cast(null as signed) as forder,
    cast(null as char(15) charset utf8mb4) as fmobileno
  from entcandlist a where 1 = 0;
create index if not exists entcandlist_coll_course on entcandlist_coll (fdegree, fcollcode);

-- The open-round seat columns printed beside each interested applicant.
alter table entstudint add column if not exists fvacant varchar(20);
alter table entstudint add column if not exists fenhanced varchar(20);
alter table entstudint add column if not exists fmanagment varchar(20);
