-- Tables and columns the verification windows "Verify - 1" and "Verify - 3"
-- read and correct: portal logins, college-degree service pairs, the
-- college-exam list, answer-book despatch and its upload table, revaluation
-- applications and the fee and online-application tables a college change
-- rewrites. The college-degree pairs and the college-exam list are defined
-- with the registration numbers (090), the fee and online-application tables
-- with the downloads (080); the columns these windows add are added here.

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

-- Fee lines and online applications (studfee, appcandsum, appcanddet,
-- appstudfee; made with the downloads, 080): a college change rewrites their
-- college for a range of register numbers.
