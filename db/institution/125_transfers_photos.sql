-- Examination-time transfers: the day log of the central log database.
--
-- The central log database tarnova3_empty sits on the same server as the
-- institution databases and collects the office day logs of every
-- institution. The day-log upload adds rows with "insert ignore", which rests
-- on the unique key below: one row per institution, computer, date and serial
-- number of the office's log.
create database if not exists tarnova3_empty;

create table if not exists tarnova3_empty.daylog (
  funivcode varchar(3) not null default '',
  fprinted varchar(10),
  fslno int not null default 0,
  fdate date,
  ftime varchar(12),
  fcompname varchar(50) not null default '',
  flogname varchar(50),
  fremarks varchar(255),
  fhostname varchar(50),
  fclientid varchar(50),
  fsystype varchar(1),
  fdeleted varchar(1)
) engine=InnoDB default charset=utf8mb4;
create unique index if not exists daylog_entry on tarnova3_empty.daylog (funivcode, fcompname, fdate, fslno);
