-- Student-portal logins of the common portal database: one per institution
-- and register number. The push from an institution adds logins with
-- "insert ignore", so a student who has a login keeps it.
create table if not exists masuser (
  fmobileno varchar(20),
  fmobileotp varchar(10),
  fmobotptime datetime,
  fotpcounter int,
  fmobilevalid varchar(1),
  femail varchar(100),
  femailotp varchar(10),
  femailotptime datetime,
  femailhash varchar(255),
  femailvalid varchar(1),
  fregno varchar(20) not null,
  fdob date,
  fadharno varchar(20),
  fparentmob varchar(20),
  fpasswd varchar(255),
  funivcode varchar(3) not null,
  factive varchar(1),
  fresetotp varchar(10),
  fresetotptime datetime,
  fresetotpcount int,
  fupdtime datetime
) engine=InnoDB default charset=utf8mb4;
create unique index if not exists masuser_key on masuser (funivcode, fregno);
