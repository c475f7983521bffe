-- Admissions made on the portal and what the registration steps read and
-- write around them: the admission entries (studadm) with their subject
-- options, the college/degree/exam-letter list kept for the portal
-- (collexam), the students' portal registrations by mobile number (collstud)
-- and the subject lines of the online examination applications (appcanddet).
-- The portal owns these tables; the program fills only the columns and rows
-- the registration steps name.

-- studadm is first described with the columns the student export links by;
-- the registration steps use the rest of the admission entry.
create table if not exists studadm (
  fdegree varchar(15),
  fcollcode varchar(10),
  fslno varchar(10),
  fxregno varchar(20),
  fphotopath varchar(255),
  key studadm_serial (fdegree, fcollcode, fslno)
) engine=InnoDB default charset=utf8mb4;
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
  add column if not exists flogdate varchar(20);
create index if not exists studadm_aregno on studadm (faregno);
create index if not exists studadm_appno on studadm (fdegree, fappno);
create index if not exists studadm_contact on studadm (fcontact_no);

-- The subjects chosen in an admission entry, one row per entry and subject.
create table if not exists options (
  fdegree varchar(15),
  fexamno varchar(1),
  fcollcode varchar(10),
  fslno varchar(10),
  fappno varchar(20),
  fsubcode varchar(20),
  key options_entry (fdegree, fexamno, fcollcode, fslno),
  key options_appno (fdegree, fappno)
) engine=InnoDB default charset=utf8mb4;

-- One row per college, degree and exam letter with candidates; every writer
-- inserts with "insert ignore" on this key.
create table if not exists collexam (
  fcollcode varchar(10) not null,
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fsuspend varchar(1),
  fdeleted varchar(1),
  unique key collexam_key (fcollcode, fdegree, fexamno)
) engine=InnoDB default charset=utf8mb4;

-- Students' registrations on the portal by mobile number (read only).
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

-- Subject lines of an online examination application. The application
-- correction adds subjects with "insert ignore" on this key.
create table if not exists appcanddet (
  appno varchar(20) not null,
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fregno varchar(20) not null,
  fsubcode varchar(20) not null,
  fcollcode varchar(10),
  fpassmth varchar(10),
  fpresent varchar(1),
  fthpr varchar(1),
  fyear varchar(10),
  fexamtype varchar(10),
  finserted varchar(1),
  fdeleted varchar(1),
  unique key appcanddet_key (appno, fdegree, fexamno, fregno, fsubcode),
  key appcanddet_regno (fregno)
) engine=InnoDB default charset=utf8mb4;
-- appcanddet may have been made first with the columns the downloads read.
alter table appcanddet
  add column if not exists appno varchar(20),
  add column if not exists fcollcode varchar(10),
  add column if not exists fpassmth varchar(10),
  add column if not exists fpresent varchar(1),
  add column if not exists fthpr varchar(1),
  add column if not exists fyear varchar(10),
  add column if not exists fexamtype varchar(10),
  add column if not exists finserted varchar(1),
  add column if not exists fdeleted varchar(1);
create unique index if not exists appcanddet_application on appcanddet
  (appno, fdegree, fexamno, fregno, fsubcode);
