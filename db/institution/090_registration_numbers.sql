-- Registration numbers, student identifiers and the move of admissions into
-- the examination tables and the student portal.
--
-- The admission entries (studadm, made with the students, 030) and their
-- subject options (options, made with the downloads, 080) receive here the
-- columns and indexes the numbering and the move read and write. The
-- college-degree and college-exam lists and the portal registrations are
-- defined here.

-- Blocks of serials per degree, exam letter, college and admission type; the
-- generation continues after fregno (0 = none issued yet) and locks the block
-- with fupdated 'T'.
create table if not exists mapcoll (
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fadmtype varchar(10),
  fregprefix varchar(10),
  fregprefixlat varchar(10),
  ffrregno int,
  ftoregno int,
  fregno int default 0,
  fupdated varchar(1),
  key mapcoll_block (fdegree, fcollcode, fexamno)
) engine=InnoDB default charset=utf8mb4;

-- Numbers of one degree and college pair while they are generated.
create table if not exists tmpreggen (
  faregno varchar(20),
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fcombcode varchar(20),
  fname varchar(100),
  fappno varchar(20),
  fslno varchar(10),
  key tmpreggen_pair (fdegree, fcollcode),
  key tmpreggen_regno (faregno)
) engine=InnoDB default charset=utf8mb4;

-- Admission entries of the portal (made with the students, 030): the columns
-- the numbering and the move to the examination tables read and write.
alter table studadm
  add column if not exists fexamno varchar(1),
  add column if not exists fappno varchar(20),
  add column if not exists fayear varchar(10),
  add column if not exists fadmtype varchar(10),
  add column if not exists fcombcode varchar(20),
  add column if not exists flang varchar(20),
  add column if not exists flateral_entry varchar(1),
  add column if not exists fappstatus varchar(20),
  add column if not exists fapprstatus varchar(20),
  add column if not exists fdeleted varchar(1),
  add column if not exists faregno varchar(20),
  add column if not exists fstudid varchar(20),
  add column if not exists fregno varchar(20),
  add column if not exists frollno varchar(20),
  add column if not exists fname varchar(100),
  add column if not exists ffatname varchar(100),
  add column if not exists fmotname varchar(100),
  add column if not exists ffat_occ varchar(50),
  add column if not exists fmot_occ varchar(50),
  add column if not exists ffatmob varchar(20),
  add column if not exists fmotmob varchar(20),
  add column if not exists fcontact_no varchar(20),
  add column if not exists fmobile_no varchar(20),
  add column if not exists femail varchar(100),
  add column if not exists fdob date,
  add column if not exists fsex varchar(10),
  add column if not exists fgender varchar(10),
  add column if not exists fcaste varchar(30),
  add column if not exists fcatbirth varchar(30),
  add column if not exists fblood_group varchar(10),
  add column if not exists fnational varchar(30),
  add column if not exists freligion varchar(30),
  add column if not exists faadharno varchar(20),
  add column if not exists fcurradd1 varchar(100),
  add column if not exists fcurradd2 varchar(100),
  add column if not exists fcurradd3 varchar(100),
  add column if not exists fcurradd4 varchar(100),
  add column if not exists fpermadd1 varchar(100),
  add column if not exists fpermadd2 varchar(100),
  add column if not exists fpermadd3 varchar(100),
  add column if not exists fpermadd4 varchar(100),
  add column if not exists fenglish varchar(10),
  add column if not exists fsubdegree varchar(15),
  add column if not exists fconstype varchar(10),
  add column if not exists fhonours varchar(10),
  add column if not exists fuserid varchar(30),
  add column if not exists flogname varchar(30),
  add column if not exists flogdate varchar(20),
  add column if not exists fxregno varchar(20),
  add column if not exists fphotopath varchar(255);
create index if not exists studadm_aregno on studadm (faregno);
create index if not exists studadm_appno on studadm (fdegree, fappno);

-- Subjects chosen in an admission entry (made with the downloads, 080): the
-- move reads them by admission entry and by application number.
create index if not exists options_entry on options (fdegree, fexamno, fcollcode, fslno);
create index if not exists options_appno on options (fdegree, fappno);

-- College and degree pairs with the service flags of marks entry; the flags
-- come with the verifications (100) and the close of an examination (110).
create table if not exists colldeg (
  fcollcode varchar(10) not null,
  fdegree varchar(15) not null,
  unique key colldeg_pair (fcollcode, fdegree)
) engine=InnoDB default charset=utf8mb4;

-- Colleges, degrees and exam letters with candidates, kept for the portal.
-- One row per college, degree and exam letter: every writer (the move of
-- admissions, the verifications) inserts with "insert ignore" on this key.
create table if not exists collexam (
  fcollcode varchar(10) not null,
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fsuspend varchar(1),
  fdeleted varchar(1),
  unique key collexam_key (fcollcode, fdegree, fexamno)
) engine=InnoDB default charset=utf8mb4;

-- The students' registrations on the portal by mobile number; the program
-- only reads them. OTP and update times are kept as text.
create table if not exists collstud (
  fmobileno varchar(20),
  fmobileotp varchar(20),
  fmobotptime varchar(30),
  fotpcounter int,
  fmobilevalid varchar(1),
  femail varchar(100),
  femailotp varchar(20),
  femailotptime varchar(30),
  femailhash varchar(255),
  femailvalid varchar(1),
  fpasswd varchar(255),
  funivcode varchar(3),
  factive varchar(1),
  fresetotp varchar(20),
  fresetotptime varchar(30),
  fresetotpcount int,
  fupdtime varchar(30),
  key collstud_mobile (fmobileno)
) engine=InnoDB default charset=utf8mb4;

-- The lateral serial counter of control (010_shell.sql) widened where an older
-- database still holds five characters.
alter table control modify column if exists fregnolat varchar(20);
