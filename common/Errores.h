#pragma once

// Every error number the program raises, in one place. Engine failures and the classic
// run-time errors keep the numbers the clerks know from the old data components and run-time,
// so a support call can quote them; nothing else defines an error number.
namespace NumErr {
constexpr long LlamadaInvalida = 5;      // invalid argument or call
constexpr long Desbordamiento = 6;       // a number beyond its type's range
constexpr long Subindice = 9;            // an index outside a control array or list
constexpr long TipoIncompatible = 13;    // value of the wrong kind (e.g. text where a number goes)
constexpr long Interno = 51;             // an unexpected std::exception ("Error interno del programa")
constexpr long ArchivoNoEncontrado = 53; // a file that must exist is missing
constexpr long AccesoArchivo = 75;       // a file that exists cannot be read
constexpr long RutaNoEncontrada = 76;    // a folder that must exist is missing
constexpr long ObjetoNoEstablecido = 91; // a shared object used before it exists or after the end
constexpr long ValorPropiedad = 380;     // a property set to a value it does not take
constexpr long SoloLectura = 3251;       // a change through a cursor opened for reading
constexpr long FormatoArchivo = 321;     // a file that is not what it claims to be (a damaged backup)
constexpr long ColumnaInexistente = 3265;
constexpr long SinRegistroActual = 3021; // a cursor read or change with no current row
constexpr long ConsultaCerrada = 3704;   // a cursor used with no query open
constexpr long ProveedorNoDisponible = 3706;
constexpr long FalloConexion = -2147467259;
constexpr long FalloSentencia = -2147217900;
constexpr long PlantillaInforme = 20504; // a report template that cannot be read or used
constexpr long FormulaInforme = 20515;   // a selection formula the report engine refuses
} // namespace NumErr
