-- Student-portal logins, one per institution and mobile number; the push of a
-- published registration adds the logins the portal does not know yet.
create table if not exists masuser (
  FMOBILENO varchar(20) not null
) engine=InnoDB default charset=utf8mb4;
alter table masuser
  add column if not exists FMOBILEOTP varchar(20),
  add column if not exists FMOBOTPTIME varchar(30),
  add column if not exists FOTPCOUNTER int,
  add column if not exists FMOBILEVALID varchar(1),
  add column if not exists FEMAIL varchar(100),
  add column if not exists FEMAILOTP varchar(20),
  add column if not exists FEMAILOTPTIME varchar(30),
  add column if not exists FEMAILHASH varchar(255),
  add column if not exists FEMAILVALID varchar(1),
  add column if not exists FREGNO varchar(20),
  add column if not exists FDOB date,
  add column if not exists FADHARNO varchar(20),
  add column if not exists FPARENTMOB varchar(20),
  add column if not exists FPASSWD varchar(255),
  add column if not exists FUNIVCODE varchar(3),
  add column if not exists FACTIVE varchar(1),
  add column if not exists FRESETOTP varchar(20),
  add column if not exists FRESETOTPTIME varchar(30),
  add column if not exists FRESETOTPCOUNT int,
  add column if not exists FUPDTIME varchar(30);
create unique index if not exists masuser_login on masuser (FUNIVCODE, FMOBILENO);
