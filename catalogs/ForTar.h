#pragma once

#include "catalogs/ServicioTar.h"
#include "catalogs/VentanaRegistro.h"

// The route rates window: the pay and the advance of each route between two host cities, on
// the shared record window; Catalogos::ServicioTar reads and writes them.
class ForTar : public VentanaRegistro {
public:
    explicit ForTar(ModCon& con);

    Etiqueta& LbOri;
    Etiqueta& LbDes;
    // The city combos: (0) origin, (1) destination.
    std::array<ComboDatos*, 2> DcCiu;
    Etiqueta& LbVal;
    CajaMascara& MeVal;
    Etiqueta& LbAnt;
    CajaMascara& MeAnt;

private:
    RecordCursor& Cursor() override { return m_servicio.Lista(); }
    void Preparar() override;
    void AbrirLista() override { m_servicio.AbrirLista(m_origenLista); }
    void MostrarActual() override;
    void FilaElegida(int fila) override;
    Control& PrimerCampo() override { return *DcCiu[0]; }
    void Liberar() override { m_servicio.CerrarCiudades(); }

    void Editar();
    void Nuevo();
    void GuardarTarifa();
    void EliminarTarifa();
    void Imprimir();
    void LimpiarValores();
    // Reopens the list restricted to the origin (empty: every rate).
    void ListarOrigen(const QString& origen);
    bool ValidarCiudades();
    QString NombreRuta() const;

    Catalogos::ServicioTar m_servicio;
    QString m_origenLista;
};
