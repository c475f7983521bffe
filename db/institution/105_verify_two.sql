-- Tables of the Verify - 2 corrections: the online examination applications
-- and their subjects, the college-degree and college-exam lists the portal
-- offers, the log of college changes, the student logins kept in the
-- institution database, the answer-book ranges and allotments, the question
-- papers and boards of examiners, and the subject combinations of a degree.

-- The online examination applications and their subjects (made with the
-- downloads, 080), the college-degree pairs and the college-exam list (made
-- with the registration numbers, 090) are read and corrected as defined
-- there; the degree selection adds college-exam rows with "insert ignore" and
-- relies on that list's key to skip rows already there.

-- One row per college change made from the office; only appended.
create table if not exists changecoll (
  fdegree varchar(15),
  fcollcode varchar(10),
  fregno varchar(20),
  fnewcoll varchar(10),
  fdate datetime
) engine=InnoDB default charset=utf8mb4;

-- Admission columns the student-portal push reads.
alter table studadm add column if not exists fexamno varchar(1);
alter table studadm add column if not exists fcontact_no varchar(20);
alter table studadm add column if not exists fmobile_no varchar(20);
alter table studadm add column if not exists fappstatus varchar(20);
alter table studadm add column if not exists fapprstatus varchar(20);
alter table studadm add column if not exists faregno varchar(20);
alter table studadm add column if not exists fdob date;
alter table studadm add column if not exists faadharno varchar(20);

-- The student logins kept in the institution database (collstud) are the
-- portal registrations made with the registration numbers (090).

-- Answer-book number ranges per examination centre; fanstype "R" is a
-- reserve range. Numbers are kept as text.
create table if not exists ansdist (
  fcollcode varchar(10) not null,
  ffromans varchar(20) not null,
  ftoans varchar(20) not null,
  flastused varchar(20),
  fanstype varchar(1)
) engine=InnoDB default charset=utf8mb4;

-- The answer book allotted to a candidate paper.
create table if not exists ansallot (
  fcntrcode varchar(10),
  fcollcode varchar(10),
  fqpcode varchar(15),
  fregno varchar(20),
  fdoe date,
  fsession varchar(20),
  fyear varchar(10),
  fexamtype varchar(10),
  fansbookno varchar(20),
  fupdated varchar(1)
) engine=InnoDB default charset=utf8mb4;

-- Question papers; one row per QP code.
create table if not exists masqp (
  fqpcode varchar(15) not null,
  fsubname varchar(200),
  fmaxmarks varchar(10),
  fdoe date,
  fsession varchar(20),
  fboard varchar(50),
  fspresent varchar(20),
  fapresent varchar(20),
  ftotpkt1 varchar(20),
  fvalpkt1 varchar(20),
  fcodecount varchar(20),
  fdeggrp varchar(20),
  fdeleted varchar(1)
) engine=InnoDB default charset=utf8mb4;
create unique index if not exists masqp_key on masqp (fqpcode);

-- Boards of examiners.
create table if not exists masboard (
  fboardcode varchar(50) not null,
  fboardname varchar(100),
  fchairman varchar(100),
  fdeleted varchar(1)
) engine=InnoDB default charset=utf8mb4;
create unique index if not exists masboard_key on masboard (fboardcode);

-- Subject combinations of a degree: the short names of three subjects taken
-- together.
create table if not exists mascomb (
  fdegree varchar(15) not null,
  fsub1 varchar(30),
  fsub2 varchar(30),
  fsub3 varchar(30)
) engine=InnoDB default charset=utf8mb4;
