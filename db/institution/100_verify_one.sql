-- Tables and columns the verification windows "Verify - 1" and "Verify - 3"
-- read and correct: portal logins, college-degree service pairs, the
-- college-exam list, answer-book despatch and its upload table, revaluation
-- applications and the fee and online-application tables a college change
-- rewrites. Other files may define some of these tables first; the columns
-- this window relies on are added when missing.

-- Portal logins: the columns a login created from "Verify - 1" fills.
alter table s_sysdb add column if not exists super_wiser int;
alter table s_sysdb add column if not exists user_group int;
alter table s_sysdb add column if not exists can_edit_help_text int;

-- Portal admissions: the columns the inspection report lists.
alter table studadm add column if not exists fexamno varchar(1);
alter table studadm add column if not exists fname varchar(100);
alter table studadm add column if not exists ffatname varchar(100);
alter table studadm add column if not exists fdob date;
alter table studadm add column if not exists fregno varchar(20);

-- College and degree pairs with the marks-entry service flags; fmestatusa to
-- fmestatusj hold the common codes of the subjects whose entry is closed,
-- each followed by "*".
create table if not exists colldeg (
  fcollcode varchar(10),
  fdegree varchar(15)
) engine=InnoDB default charset=utf8mb4;
alter table colldeg add column if not exists fmestatusa text;
alter table colldeg add column if not exists fmestatusb text;
alter table colldeg add column if not exists fmestatusc text;
alter table colldeg add column if not exists fmestatusd text;
alter table colldeg add column if not exists fmestatuse text;
alter table colldeg add column if not exists fmestatusf text;
alter table colldeg add column if not exists fmestatusg text;
alter table colldeg add column if not exists fmestatush text;
alter table colldeg add column if not exists fmestatusi text;
alter table colldeg add column if not exists fmestatusj text;
create unique index if not exists colldeg_pair on colldeg (fcollcode, fdegree);

-- Colleges per degree and exam letter.
create table if not exists collexam (
  fcollcode varchar(10) not null,
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fsuspend varchar(1),
  fdeleted varchar(1)
) engine=InnoDB default charset=utf8mb4;
create unique index if not exists collexam_key on collexam (fcollcode, fdegree, fexamno);

-- Answer-book despatch per QP code, college and bundle, and the upload table
-- of the office's receipts (emptied by every upload).
create table if not exists colldesp (
  fqpcode varchar(15),
  fcollcode varchar(10),
  fbuno varchar(20),
  frecdate varchar(10),
  fspresent int,
  fapresent int,
  key colldesp_bundle (fqpcode, fcollcode, fbuno)
) engine=InnoDB default charset=utf8mb4;
create table if not exists tmpabrec (
  fqpcode varchar(15),
  fcollcode varchar(10),
  frecdate varchar(10),
  fbundleno varchar(20),
  fspresent int,
  fapresent int,
  fdeleted varchar(1)
) engine=InnoDB default charset=utf8mb4;

-- Revaluation and retotalling applications entered on the portal.
create table if not exists mresult_detail (
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fregno varchar(20),
  fsubcode varchar(20),
  fcorrtype varchar(5),
  famount decimal(10,2),
  fappno varchar(20),
  fappdate date
) engine=InnoDB default charset=utf8mb4;

-- Fee lines and online applications: a college change rewrites their college.
create table if not exists studfee (
  fdegree varchar(15),
  fregno varchar(20),
  fcollcode varchar(10),
  fyear varchar(10),
  fexamtype varchar(10)
) engine=InnoDB default charset=utf8mb4;
alter table studfee add column if not exists fregno varchar(20);
alter table studfee add column if not exists fcollcode varchar(10);
-- Online examination applications and their subjects.
create table if not exists appcandsum (
  fdegree varchar(15) not null,
  fregno varchar(20) not null,
  fcollcode varchar(10),
  fyear varchar(10),
  fexamtype varchar(10),
  fdeleted varchar(1),
  key appcandsum_regno (fregno)
) engine=InnoDB default charset=utf8mb4;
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
  unique key appcanddet_key (fdegree, fexamno, fregno, fsubcode),
  key appcanddet_regno (fregno)
) engine=InnoDB default charset=utf8mb4;
create table if not exists appstudfee (
  fdegree varchar(15),
  fregno varchar(20),
  fcollcode varchar(10),
  fyear varchar(10),
  fexamtype varchar(10)
) engine=InnoDB default charset=utf8mb4;
alter table appstudfee add column if not exists fregno varchar(20);
alter table appstudfee add column if not exists fcollcode varchar(10);
