-- The common portal database tarnova3_comexam, shared by the institutions of
-- one server.

-- Students the student portal knows, one row per institution and register
-- number. The push from an institution writes the twelve columns by position,
-- so their order here is part of the contract; a student already known keeps
-- its row.
create table if not exists pushstud (
  funivcode varchar(3) not null,
  fregno varchar(20) not null,
  fdegree varchar(15),
  fcollcode varchar(10),
  fname varchar(100),
  fsex varchar(10),
  fdob date,
  fcaste varchar(30),
  ffather varchar(100),
  fmother varchar(100),
  fusertype int,
  fphotopath varchar(255),
  unique key pushstud_key (funivcode, fregno)
) engine=InnoDB default charset=utf8mb4;
