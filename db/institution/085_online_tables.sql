-- Online applications and services of the student portal and their payments:
-- examination applications (appcandsum, its fee view appcandsumview and its
-- fee lines appstudfee), the registration fee lines (studfee), revaluation,
-- retotalling and copy services (res_stud), the payment transactions of the DC
-- and PM services (dctran, servtran) and the staging table of the post-office
-- payment import (tmppostoffice). The portal creates the rows; the program
-- reads them, marks post-office payments as paid, moves colleges and records
-- copy uploads. These tables and the view are defined with the downloads
-- (080), which read the same rows.
--
-- Also here: the web teacher list read by the teacher import (masteach) and
-- the allotted register number of an admission (studadm.faregno) that the
-- first-semester import joins on.
--
-- Amounts and fees are numbers (summed and compared with 0); dates the
-- program writes are text "yyyy-mm-dd", empty or null while unset.

-- The web teacher list; the teacher import copies the eligible ones ('Yes').
create table if not exists masteach (
  fteachcode varchar(20) not null,
  fteachname varchar(100),
  fmobile varchar(20),
  fvalelig varchar(5),
  key masteach_code (fteachcode)
) engine=InnoDB default charset=utf8mb4;

-- The register number allotted to an admission; the first-semester import
-- takes a student whose admission of the same degree carries its number.
alter table studadm add column if not exists faregno varchar(20);
create index if not exists studadm_degree_aregno on studadm (fdegree, faregno);
