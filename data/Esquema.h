#pragma once

class RecordCursor;

// Creates every table of the program's own database (PARAMETROS, USUARIOS, CONCEPTOS,
// TARIFAS, CIERRES, LOG, LIQUIDA, VIAJES, DETLIQUIDA, TMPVIA, TMPDED) on the cursor's
// connection, in one transaction: all of them or none. Texts compare without regard to case,
// as the windows expect of their look-ups. Raises ErrorEjecucion when a table exists already
// or a statement fails.
void CrearTablasLiquidacion(RecordCursor& cursor);
