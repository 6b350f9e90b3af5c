-- Rows the settlement scenarios add to the demo's version 4 host database (run with psql).
-- The same driver and manifests as anfitrion3.sql: a returned document is an annulled
-- manifest here, and the manifest that has no document there is annulled as well, so that
-- both versions list the same trips. Localities 99999 and 99998 are not in Localidades.
INSERT INTO Terceros (IdTercero,RazonSocial,Codigo,EsConductor) VALUES ('70123456','CONDUCTOR DE PRUEBAS UNO','C901',-1);
INSERT INTO Vehiculos (IdVehiculo,IdConductor) VALUES ('PRB901','70123456');

INSERT INTO Trn_TraManifiesto (IdConductor,Manifiesto,IdCia,IdVehiculo,Fecha,FechaCump,IdOrigen,IdDestino,Anulado) VALUES
  ('70123456',900001,'01','PRB901','2025-08-05','2025-08-07','11001','05001',0),
  ('70123456',55,'02','PRB901','2025-08-10','2025-08-12','99999','11001',0),
  ('70123456',900002,'01','PRB901','2025-08-12','2025-08-15','05001','99998',0),
  ('70123456',7,'02','PRB901','2025-08-28',NULL,'76001','76520',0),
  ('70123456',56,'02','PRB901','2025-08-20','2025-08-22','11001','05001',-1),
  ('70123456',900003,'01','PRB901','2025-08-25',NULL,'11001','05001',1),
  ('70123456',900004,'01','PRB901','2025-09-01','2025-09-03','11001','05001',0),
  ('16463771',900006,'01','XGL300','2025-08-06','2025-08-08','11001','05001',0),
  ('70123456',900010,'01','PRB901','2025-01-15','2025-01-18','11001','76001',0),
  ('70123456',60,'02','PRB901','2025-01-22','2025-01-24','11001','76001',0),
  ('70123456',900005,'01','PRB901','2024-08-15','2024-08-17','11001','05001',0);
