-- Master data of the examinations: degrees, subjects, colleges, students, the
-- portal admissions the students came from, and the portal logins of colleges
-- and staff. The exports bulk-load into these tables and rely on their unique
-- keys to skip rows that already exist.

-- One row per degree and exam letter.
create table if not exists degree (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fdescpn varchar(100),
  fexamname varchar(100),
  ftotsub int,
  ffaculty varchar(10),
  fadyear varchar(10),
  fadexamtyp varchar(10),
  fmeyear varchar(10),
  fmeexamtyp varchar(10),
  fexamdate varchar(20),
  fdbtype varchar(1),
  fdeggrp varchar(10),
  frvfee decimal(10,2),
  frtfee decimal(10,2),
  fxeroxfee decimal(10,2),
  fcvfee decimal(10,2),
  frifee decimal(10,2),
  frvdays int,
  frtdays int,
  fxrdays int,
  fcvdays int,
  fridays int,
  fresyear varchar(10),
  fresexamtype varchar(10),
  fresexamdate varchar(20),
  fresultscheme varchar(10),
  feligrem01 varchar(200),
  feligrem02 varchar(200),
  fresultdate varchar(10),
  fresultorder varchar(12),
  fsspdegcode varchar(20),
  fsspcombcode varchar(20),
  unique key degree_key (fdegree, fexamno)
) engine=InnoDB default charset=utf8mb4;

-- One row per degree, exam letter, subject and sub-subject.
create table if not exists subject (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fsubcode varchar(10) not null,
  fssubcode varchar(5) not null default '',
  fsubname varchar(200),
  fssubname varchar(100),
  fsmaxmarks int,
  fvalmax int,
  fshortname varchar(30),
  fsubshort varchar(30),
  ftheory varchar(1),
  fintass varchar(1),
  fretain varchar(1),
  fmandatory varchar(1),
  fsuspend varchar(1),
  fcsubcode varchar(15),
  fdoe date,
  fsession varchar(20),
  fqpcode varchar(15),
  fcredits decimal(5,2),
  fdeleted varchar(1),
  fentsubcode varchar(10),
  fentsubname varchar(100),
  fentsubtype varchar(10),
  fsubgrp varchar(10),
  unique key subject_key (fdegree, fexamno, fsubcode, fssubcode),
  key subject_csubcode (fcsubcode),
  key subject_qpcode (fqpcode)
) engine=InnoDB default charset=utf8mb4;

-- Affiliated colleges; the exports add new codes and never change a row.
create table if not exists college (
  fcollcode varchar(10) not null,
  fcollname varchar(200),
  ftown varchar(100),
  fcolladd1 varchar(100),
  fcolladd2 varchar(100),
  fcolladd3 varchar(100),
  fcolladd4 varchar(100),
  fexamcntr varchar(10),
  fdeleted varchar(1),
  fregion varchar(20),
  fexamcodet varchar(10),
  fsspcollcode varchar(20),
  unique key college_key (fcollcode)
) engine=InnoDB default charset=utf8mb4;

-- Web-portal logins of colleges and staff. One login per college code and
-- user name: a college keeps its "admin" login once it has one.
create table if not exists s_sysdb (
  id int not null auto_increment primary key,
  college_code varchar(10) not null,
  sysusr varchar(50) not null,
  sysusrkey varchar(100),
  user_type int,
  real_name varchar(100),
  user_theme varchar(50),
  fdeleted varchar(1) default 'F',
  internal_code int,
  email_id varchar(100),
  unique key s_sysdb_login (college_code, sysusr)
) engine=InnoDB default charset=utf8mb4;

-- The student master, one row per register number.
create table if not exists student (
  fregno varchar(20) not null,
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fname varchar(100),
  ffatname varchar(100),
  fmotname varchar(100),
  fcaste varchar(30),
  fsex varchar(10),
  fgender varchar(10),
  fdob date,
  fstudid varchar(20),
  fslno varchar(10),
  fdeleted varchar(1),
  fphotopath varchar(255),
  fexamappblk varchar(1),
  fmp varchar(1),
  faregno varchar(20),
  fxregno varchar(20),
  fappno varchar(20),
  fnational varchar(30),
  fcurradd1 varchar(100),
  fcurradd2 varchar(100),
  fcurradd3 varchar(100),
  fcurradd4 varchar(100),
  fpermadd1 varchar(100),
  fpermadd2 varchar(100),
  fpermadd3 varchar(100),
  fpermadd4 varchar(100),
  fayear varchar(10),
  ffat_occ varchar(50),
  fmot_occ varchar(50),
  femail varchar(100),
  fblood_group varchar(10),
  fcontact_no varchar(20),
  fenglish varchar(10),
  fsubdegree varchar(15),
  freligion varchar(30),
  fuserid varchar(30),
  flogname varchar(30),
  flogdate varchar(20),
  faadharno varchar(20),
  frollno varchar(20),
  fconstype varchar(10),
  fhonours varchar(10),
  ffatmob varchar(20),
  fmotmob varchar(20),
  fsspcombcode varchar(20),
  unique key student_key (fregno),
  key student_degree (fdegree, fregno),
  key student_college (fcollcode)
) engine=InnoDB default charset=utf8mb4;

-- Admission entries of the portal; the student export links them to the
-- exported students by degree, college and admission serial.
create table if not exists studadm (
  fdegree varchar(15),
  fcollcode varchar(10),
  fslno varchar(10),
  fxregno varchar(20),
  fphotopath varchar(255),
  key studadm_serial (fdegree, fcollcode, fslno)
) engine=InnoDB default charset=utf8mb4;
