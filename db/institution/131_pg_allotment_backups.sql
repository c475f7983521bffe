-- Post-graduate seat allotment: the applicant rows and the allotments as they
-- stood before round 2, kept by the office outside the program. The option-
-- round allotments read the preference numbers and the payments from them.
create table if not exists entstudadm_bf2ndrnd (
  fappno varchar(20) not null,
  funiv varchar(3),
  fquota varchar(50),
  fpriority int,
  key entstudadm_bf2ndrnd_app (fappno)
) engine=InnoDB default charset=utf8mb4;

create table if not exists entseatallot_bf2ndrnd (
  fappno varchar(20) not null,
  fdegree varchar(5),
  fcollcode varchar(10),
  funiv varchar(3),
  fallotround int,
  fpaymentstatus varchar(20),
  fpaymentid varchar(50),
  fpaymentdate datetime,
  forderid varchar(50),
  fpaytype varchar(20),
  fadmfee decimal(10,2),
  fchoice varchar(1),
  key entseatallot_bf2ndrnd_app (fappno)
) engine=InnoDB default charset=utf8mb4;
