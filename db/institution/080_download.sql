-- Tables the downloads for the office system read, and the tables the
-- post-office payment import writes. This is where the online applications
-- (appcandsum, appcanddet, appstudfee), the registration fee lines (studfee),
-- the admission subject options (options), the service applications
-- (res_stud), the DC and PM payment transactions (dctran, servtran) and the
-- post-office staging table (tmppostoffice) are defined. The later files
-- that also work on them (online tables, registration numbers, admissions,
-- the verifications and the close of an examination) rely on these
-- definitions and add only their own columns and indexes.

-- Date stamp of a college's IA entry (null while no entry was saved) and the
-- freeze state of an IA entry list (null or empty open, 'T' frozen, 'L' frozen
-- by force): the IA download gives marks out only when every entry is frozen.
alter table marks add column if not exists flogdate datetime;
alter table collia add column if not exists ffreezed varchar(1);

-- Admission entries and their subject options, given out by admission year.
alter table studadm
  add column if not exists fexamno varchar(1),
  add column if not exists fayear varchar(10),
  add column if not exists fapprstatus varchar(20),
  add column if not exists fdeleted varchar(1),
  add column if not exists fcombcode varchar(20),
  add column if not exists fname varchar(100),
  add column if not exists ffatname varchar(100),
  add column if not exists fmotname varchar(100),
  add column if not exists fdob date,
  add column if not exists fsex varchar(10),
  add column if not exists fgender varchar(10),
  add column if not exists fcaste varchar(30),
  add column if not exists fcatbirth varchar(30),
  add column if not exists fnational varchar(30),
  add column if not exists fenglish varchar(10),
  add column if not exists fcurradd1 varchar(100),
  add column if not exists fcurradd2 varchar(100),
  add column if not exists fcurradd3 varchar(100),
  add column if not exists fcurradd4 varchar(100),
  add column if not exists fpermadd1 varchar(100),
  add column if not exists fpermadd2 varchar(100),
  add column if not exists fpermadd3 varchar(100),
  add column if not exists fpermadd4 varchar(100),
  add column if not exists freligion varchar(30);

-- The subjects chosen in an admission entry, one row per entry and subject;
-- its indexes come with the registration numbers (090).
create table if not exists options (
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fslno varchar(10),
  fappno varchar(20),
  fsubcode varchar(20)
) engine=InnoDB default charset=utf8mb4;

-- Admission fee lines kept by the portal, one per admission entry and fee head.
create table if not exists admfeedetl (
  fyear varchar(10),
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fslno varchar(10),
  fheadcode varchar(10),
  famount decimal(10,2),
  key admfeedetl_entry (fdegree, fexamno, fcollcode, fslno)
) engine=InnoDB default charset=utf8mb4;

-- Online examination applications: summary, fee view, subjects, fee lines.
create table if not exists appcandsum (
  appno varchar(20) not null,
  fdegree varchar(15),
  fregno varchar(20),
  fexamno varchar(1),
  fcollcode varchar(10),
  fyear varchar(10),
  fexamtype varchar(10),
  fdate varchar(20),
  flogdate varchar(20),
  fexamfeea decimal(10,2), fexamfeeb decimal(10,2), fexamfeec decimal(10,2),
  fexamfeed decimal(10,2), fexamfeee decimal(10,2), fexamfeef decimal(10,2),
  fexamfeeg decimal(10,2), fexamfeeh decimal(10,2), fexamfeei decimal(10,2),
  fexamfeej decimal(10,2),
  fpaymentype varchar(20),
  fpaymentstatus varchar(20),
  fpaymentconfirm varchar(20),
  fpaymentremarks varchar(500),
  frecptdate varchar(10),
  fackdate varchar(10),
  fackuser varchar(50),
  fdeleted varchar(1),
  unique key appcandsum_key (appno),
  key appcandsum_candidate (fdegree, fregno),
  key appcandsum_regno (fregno)
) engine=InnoDB default charset=utf8mb4;

-- The fees a candidate applied for, per application that is not deleted.
create view if not exists appcandsumview as
  select appno, fdegree, fregno, fyear, fexamtype,
         fexamfeea as FEXAMFEEA, fexamfeeb as FEXAMFEEB, fexamfeec as FEXAMFEEC,
         fexamfeed as FEXAMFEED, fexamfeee as FEXAMFEEE, fexamfeef as FEXAMFEEF,
         fexamfeeg as FEXAMFEEG, fexamfeeh as FEXAMFEEH, fexamfeei as FEXAMFEEI,
         fexamfeej as FEXAMFEEJ,
         ifnull(fexamfeea,0) + ifnull(fexamfeeb,0) + ifnull(fexamfeec,0) + ifnull(fexamfeed,0)
           + ifnull(fexamfeee,0) + ifnull(fexamfeef,0) + ifnull(fexamfeeg,0) + ifnull(fexamfeeh,0)
           + ifnull(fexamfeei,0) + ifnull(fexamfeej,0) as FTOTALFEE
  from appcandsum
  where ifnull(fdeleted,'F') <> 'T';

-- Subject lines of the online applications: one row per application and
-- subject, so a candidate's second application may hold the same subjects as
-- the first. The application correction adds subjects with "insert ignore" on
-- that key; a line without an application number has an empty one.
create table if not exists appcanddet (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fregno varchar(20) not null,
  fsubcode varchar(20) not null,
  fcollcode varchar(10),
  fpassmth varchar(10),
  fyear varchar(10),
  fexamtype varchar(10),
  fdeleted varchar(1),
  appno varchar(20) not null default '',
  fpresent varchar(1),
  finserted varchar(1),
  unique key appcanddet_application (appno, fdegree, fexamno, fregno, fsubcode),
  key appcanddet_regno (fregno),
  key appcanddet_appno (appno)
) engine=InnoDB default charset=utf8mb4;
-- A database made before the lines were kept per application still has the
-- key per candidate and subject, which refuses a second application's line.
alter table appcanddet drop index if exists appcanddet_key;

create table if not exists appstudfee (
  appno varchar(20),
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fregno varchar(20),
  ffeecode varchar(10),
  famount decimal(10,2),
  fyear varchar(10),
  fexamtype varchar(10),
  fdeleted varchar(1),
  key appstudfee_appno (appno, ffeecode),
  key appstudfee_regno (fregno),
  key appstudfee_degree (fdegree, fyear, fexamtype)
) engine=InnoDB default charset=utf8mb4;

-- Registration fee lines. The post-office import inserts missing lines with
-- the six key and amount columns only ("insert ignore" on the key); the rest
-- take these defaults.
create table if not exists studfee (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fcollcode varchar(10) not null,
  fregno varchar(20) not null,
  ffeecode varchar(10) not null,
  famount decimal(10,2) default 0,
  fyear varchar(10),
  fexamtype varchar(10),
  fdeleted varchar(1) default 'F',
  unique key studfee_key (fdegree, fexamno, fcollcode, fregno, ffeecode),
  key studfee_regno (fregno)
) engine=InnoDB default charset=utf8mb4;

-- Revaluation, retotalling and copy services.
create table if not exists res_stud (
  appno varchar(20),
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fregno varchar(20),
  fsubcode varchar(20),
  fcorrtype varchar(5),
  fyear varchar(10),
  fexamtype varchar(10),
  fappdate varchar(20),
  fmobile varchar(20),
  fpaymentype varchar(20),
  fpaymentstatus varchar(20),
  fpaymentconfirm varchar(20),
  fpaymentremarks varchar(500),
  fchallanno varchar(30),
  fchallandate varchar(20),
  fchallanbank varchar(100),
  fchallanamount decimal(10,2),
  fackdate varchar(10),
  funivrecdate varchar(10),
  fackuser varchar(50),
  fxrpath varchar(255),
  fpcdate datetime,
  fpcuser varchar(30),
  key res_stud_appno (appno),
  key res_stud_subject (fdegree, fregno, fsubcode),
  key res_stud_ranges (fdegree, fexamno, fcollcode)
) engine=InnoDB default charset=utf8mb4;

-- Payment transactions of the DC service (dctran) and the PM service
-- (servtran): the same columns in both.
create table if not exists dctran (
  fappno varchar(20),
  fpaytype varchar(20),
  fpaystatus varchar(20),
  fpaydate varchar(10),
  fpayremarks varchar(500),
  key dctran_appno (fappno)
) engine=InnoDB default charset=utf8mb4;

create table if not exists servtran (
  fappno varchar(20),
  fpaytype varchar(20),
  fpaystatus varchar(20),
  fpaydate varchar(10),
  fpayremarks varchar(500),
  key servtran_appno (fappno)
) engine=InnoDB default charset=utf8mb4;

-- Permanent staging table of the post-office payment import: each import
-- empties it and loads POSTOFF.csv into it (never dropped).
create table if not exists tmppostoffice (
  frefno varchar(30),
  fregno varchar(20),
  fdegree varchar(15),
  famount decimal(10,2),
  fname varchar(100),
  ftrandate varchar(10),
  fremarks varchar(500),
  fupdated varchar(1),
  key tmppostoffice_refno (frefno)
) engine=InnoDB default charset=utf8mb4;
