-- Student-portal logins, one per registered mobile number; a login already
-- present keeps its row ("insert ignore" on the mobile number).
create table if not exists masuser (
  FMOBILENO varchar(20) not null,
  FMOBILEOTP varchar(20),
  FMOBOTPTIME varchar(30),
  FOTPCOUNTER int,
  FMOBILEVALID varchar(1),
  FEMAIL varchar(100),
  FEMAILOTP varchar(20),
  FEMAILOTPTIME varchar(30),
  FEMAILHASH varchar(255),
  FEMAILVALID varchar(1),
  FREGNO varchar(20),
  FDOB date,
  FADHARNO varchar(20),
  FPARENTMOB varchar(20),
  FPASSWD varchar(255),
  FUNIVCODE varchar(3),
  FACTIVE varchar(1),
  FRESETOTP varchar(20),
  FRESETOTPTIME varchar(30),
  FRESETOTPCOUNT int,
  FUPDTIME varchar(30),
  unique key masuser_mobile (FMOBILENO)
) engine=InnoDB default charset=utf8mb4;
