-- Rows the settlement scenarios add to the demo's version 3 host (run in host/DATOS with
-- sqlite3). A driver of their own, whose manifests fix every case of the trip list:
--   August 2025: four listed trips in two companies (numbers 7 and 55 sort as numbers), a
--   returned document, a manifest without document, a later month, an earlier year and
--   another driver's trip; January 2025: two trips on one route.
-- Localities 99999 and 99998 are not in CIUDADES. anfitrion4.sql holds the same rows.
ATTACH 'MOVIM25.mdb' AS m25;
ATTACH 'MOVIM24.mdb' AS m24;

INSERT INTO NIT (NIT_NIT,NIT_NOM,NIT_COD,NIT_CDT) VALUES ('70123456','CONDUCTOR DE PRUEBAS UNO','C901',-1);
INSERT INTO VEHICULOS (VEH_PLA,VEH_CON) VALUES ('PRB901','70123456');

INSERT INTO m25.PLATRANS (PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,PLA_ORI,PLA_DES,PLA_TIP) VALUES
  ('70123456',900001,'01','PRB901','2025-08-05','11001','05001','MC'),
  ('70123456',55,'02','PRB901','2025-08-10','99999','11001','MC'),
  ('70123456',900002,'01','PRB901','2025-08-12','05001','99998','MC'),
  ('70123456',7,'02','PRB901','2025-08-28','76001','76520','MC'),
  ('70123456',56,'02','PRB901','2025-08-20','11001','05001','MC'),
  ('70123456',900003,'01','PRB901','2025-08-25','11001','05001','MC'),
  ('70123456',900004,'01','PRB901','2025-09-01','11001','05001','MC'),
  ('16463771',900006,'01','XGL300','2025-08-06','11001','05001','MC'),
  ('70123456',900010,'01','PRB901','2025-01-15','11001','76001','MC'),
  ('70123456',60,'02','PRB901','2025-01-22','11001','76001','MC');
INSERT INTO m25.INFDOC (DOC_TIP,DOC_NUM,DOC_CIA,DOC_FCU,DOC_DEV) VALUES
  ('MC',900001,'01','2025-08-07',0),
  ('MC',55,'02','2025-08-12',0),
  ('MC',900002,'01','2025-08-15',0),
  ('MC',7,'02',NULL,0),
  ('MC',56,'02','2025-08-22',-1),
  ('MC',900004,'01','2025-09-03',0),
  ('MC',900006,'01','2025-08-08',0),
  ('MC',900010,'01','2025-01-18',0),
  ('MC',60,'02','2025-01-24',0);

INSERT INTO m24.PLATRANS (PLA_CON,PLA_NUM,PLA_CIA,PLA_VEH,PLA_FEC,PLA_ORI,PLA_DES,PLA_TIP) VALUES
  ('70123456',900005,'01','PRB901','2024-08-15','11001','05001','MC');
INSERT INTO m24.INFDOC (DOC_TIP,DOC_NUM,DOC_CIA,DOC_FCU,DOC_DEV) VALUES
  ('MC',900005,'01','2024-08-17',0);
