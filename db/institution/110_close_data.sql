-- Tables of the college services and of closing a finished examination's data.
-- Close Data copies rows of several tables into the backup database
-- (<name>_bkp, made from db/backup) with "select *", so the backup tables are
-- made like the composed institution tables and keep their column order. The
-- online applications, fee lines, subject options and service applications
-- are defined with the downloads (080), the college-degree pairs with the
-- registration numbers (090) and the answer-book despatch with Verify - 1
-- (100); this file adds the columns the closes need.

-- Service flags per college and degree that the portal obeys. The token lists
-- hold one token per exam letter: the letter and "*" (entry stopped) or its
-- character code and "*" (entry open); rows start with every exam open.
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

-- Room allotments per question paper; they and the answer-book despatch
-- rows (colldesp) of the closed papers are deleted by question paper.
create table if not exists room_allotment (
  fqpcode varchar(15),
  froomno varchar(10),
  fcntrcode varchar(10),
  key room_allotment_qp (fqpcode)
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
