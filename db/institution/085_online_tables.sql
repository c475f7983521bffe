-- Online applications and services of the student portal and their payments:
-- examination applications (appcandsum, its fee view appcandsumview and its
-- fee lines appstudfee), the registration fee lines (studfee), revaluation,
-- retotalling and copy services (res_stud), the payment transactions of the DC
-- and PM services (dctran, servtran) and the staging table of the post-office
-- payment import (tmppostoffice). The portal creates the rows; the program
-- reads them, marks post-office payments as paid, moves colleges and records
-- copy uploads.
--
-- Also here: the web teacher list read by the teacher import (masteach) and
-- the allotted register number of an admission (studadm.faregno) that the
-- first-semester import joins on.
--
-- Amounts and fees are numbers (summed and compared with 0); dates the
-- program writes are text "yyyy-mm-dd", empty or null while unset.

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

-- The post-office import inserts missing lines with the six key and amount
-- columns only ("insert ignore" on the key); the rest take these defaults.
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
-- empties it and loads POSTOFF.csv into it.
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

-- The web teacher list; the teacher import copies the eligible ones ('Yes').
create table if not exists masteach (
  fteachcode varchar(20) not null,
  fteachname varchar(100),
  fmobile varchar(20),
  fvalelig varchar(5),
  key masteach_code (fteachcode)
) engine=InnoDB default charset=utf8mb4;

-- The register number allotted to an admission; the first-semester import
-- takes a student whose admission of the same degree carries its number.
alter table studadm add column if not exists faregno varchar(20);
create index if not exists studadm_degree_aregno on studadm (fdegree, faregno);
