-- Tables of the college services and of closing a finished examination's data.
-- Close Data copies rows of several of these tables into the backup database
-- (<name>_bkp, made from db/backup) with "select *", so the backup tables are
-- made from these definitions and keep their column order.

-- Service flags per college and degree that the portal obeys. The token lists
-- hold one token per exam letter: the letter and "*" (entry stopped) or its
-- character code and "*" (entry open); rows start with every exam open.
create table if not exists colldeg (
  fcollcode varchar(10) not null,
  fdegree varchar(15) not null,
  fiastop varchar(100) default '65*66*67*68*69*70*71*72*73*74*',
  fprstop varchar(100) default '65*66*67*68*69*70*71*72*73*74*',
  fadmstop varchar(1) default '',
  fexregstop varchar(1) default '',
  fhtstop varchar(1) default '',
  fmestatusa text, fmestatusb text, fmestatusc text, fmestatusd text, fmestatuse text,
  fmestatusf text, fmestatusg text, fmestatush text, fmestatusi text, fmestatusj text,
  unique key colldeg_key (fcollcode, fdegree),
  key colldeg_degree (fdegree)
) engine=InnoDB default charset=utf8mb4;
alter table colldeg add column if not exists fiastop varchar(100) default '65*66*67*68*69*70*71*72*73*74*';
alter table colldeg add column if not exists fprstop varchar(100) default '65*66*67*68*69*70*71*72*73*74*';
alter table colldeg add column if not exists fadmstop varchar(1) default '';
alter table colldeg add column if not exists fexregstop varchar(1) default '';
alter table colldeg add column if not exists fhtstop varchar(1) default '';

-- Freeze state of an I.A. entry list: null or empty = open, 'T' frozen,
-- 'L' frozen by force.
alter table collia add column if not exists ffreezed varchar(1);

-- Practical entry freeze records; the exam letter is named fexam here.
create table if not exists practical_entry_freeze (
  fcollcode varchar(10),
  fdegree varchar(15) not null,
  fexam varchar(1) not null,
  fsubcode varchar(10),
  fbatch varchar(10),
  ffreeze varchar(1),
  key practical_entry_freeze_exam (fdegree, fexam)
) engine=InnoDB default charset=utf8mb4;
alter table practical_entry_freeze add column if not exists fexam varchar(1);

-- The close-data copy marks work rows in fdeleted; the practical slots lacked it.
alter table marks_pr add column if not exists fdeleted varchar(1);

-- Admissions and their subject options, closed by degree and exam letter.
alter table studadm add column if not exists fexamno varchar(1);
create table if not exists options (
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fslno varchar(10),
  fsubcode varchar(20),
  key options_serial (fdegree, fexamno, fcollcode, fslno)
) engine=InnoDB default charset=utf8mb4;

-- Online examination applications, their subjects and the fee lines.
create table if not exists appcandsum (
  fdegree varchar(15) not null,
  fregno varchar(20) not null,
  fexamno varchar(1),
  fcollcode varchar(10),
  fyear varchar(10),
  fexamtype varchar(10),
  ftotalfee decimal(10,2),
  frecptdate varchar(10),
  fdeleted varchar(1),
  unique key appcandsum_key (fdegree, fregno)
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
  unique key appcanddet_key (fdegree, fexamno, fregno, fsubcode)
) engine=InnoDB default charset=utf8mb4;

create table if not exists studfee (
  fdegree varchar(15) not null,
  fregno varchar(20) not null,
  ffeecode varchar(10),
  famount decimal(10,2),
  fyear varchar(10),
  fexamtype varchar(10),
  fdeleted varchar(1),
  key studfee_candidate (fdegree, fregno)
) engine=InnoDB default charset=utf8mb4;

create table if not exists appstudfee (
  fdegree varchar(15) not null,
  fregno varchar(20) not null,
  ffeecode varchar(10),
  famount decimal(10,2),
  fyear varchar(10),
  fexamtype varchar(10),
  fdeleted varchar(1),
  key appstudfee_candidate (fdegree, fregno)
) engine=InnoDB default charset=utf8mb4;

-- Room allotments and answer-book despatch per question paper.
create table if not exists room_allotment (
  fqpcode varchar(15),
  froomno varchar(10),
  fcntrcode varchar(10),
  key room_allotment_qp (fqpcode)
) engine=InnoDB default charset=utf8mb4;

create table if not exists colldesp (
  fqpcode varchar(15),
  fcollcode varchar(10),
  fbundleno varchar(10),
  key colldesp_qp (fqpcode)
) engine=InnoDB default charset=utf8mb4;

-- Revaluation, retotalling, photocopy and similar service applications.
create table if not exists res_stud (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fregno varchar(20) not null,
  fsubcode varchar(10) not null,
  fcorrtype varchar(2) not null default '',
  fyear varchar(10) not null default '',
  fexamtype varchar(10) not null default '',
  fcollcode varchar(10),
  famount decimal(10,2),
  fdeleted varchar(1),
  unique key res_stud_key (fdegree, fexamno, fregno, fsubcode, fcorrtype, fyear, fexamtype),
  key res_stud_candidate (fregno)
) engine=InnoDB default charset=utf8mb4;

-- Columns the closes select on, and fdeleted, in which the close-data copy
-- marks the work rows the backup already holds.
alter table marks add column if not exists fdeleted varchar(1);
alter table candsum add column if not exists fdeleted varchar(1);
alter table canddet add column if not exists fdeleted varchar(1);
alter table appcandsum add column if not exists fyear varchar(10);
alter table appcandsum add column if not exists fexamtype varchar(10);
alter table appcandsum add column if not exists fdeleted varchar(1);
alter table appcanddet add column if not exists fyear varchar(10);
alter table appcanddet add column if not exists fexamtype varchar(10);
alter table appcanddet add column if not exists fdeleted varchar(1);
alter table studfee add column if not exists fyear varchar(10);
alter table studfee add column if not exists fexamtype varchar(10);
alter table studfee add column if not exists fdeleted varchar(1);
alter table appstudfee add column if not exists fyear varchar(10);
alter table appstudfee add column if not exists fexamtype varchar(10);
alter table appstudfee add column if not exists fdeleted varchar(1);
alter table options add column if not exists fsubcode varchar(20);
alter table res_stud add column if not exists fexamno varchar(1);
alter table res_stud add column if not exists fyear varchar(10);
alter table res_stud add column if not exists fexamtype varchar(10);
alter table room_allotment add column if not exists fqpcode varchar(15);
alter table colldesp add column if not exists fqpcode varchar(15);
