#pragma once

// Shifts the kilometres or times of a marked block of a route's stops in one step. The dialog
// works on a list of its own and, on "Salvar", writes the changed rows into the route form's
// working copy, whose row checks apply; the route form's save stores them.

#include "uBaseDlg.h"

class TFCadRota;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;

class TFAjustarPercursoRotaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFAjustarPercursoRotaDlg(QWidget* AOwner = nullptr);

    TFCadRota* FormRota = nullptr;
    TKyClientDataSet* cdsLista = nullptr;
    TKyDataSource* dtsLista = nullptr;
    TKywwDBNavigator* navLista = nullptr;
    TKywwNavButton* btnMarcarAbaixo = nullptr;
    TKywwNavButton* btnMarcarAcima = nullptr;
    TKywwNavButton* btnAumentarKm = nullptr;
    TKywwNavButton* btnDiminuirKm = nullptr;
    TKywwNavButton* btnAumentarTempo = nullptr;
    TKywwNavButton* btnDiminuirTempo = nullptr;
    TKyDBGrid* grdLista = nullptr;

    void Carregar();
    // From the current row down (Abaixo) or up to it; every other row unmarked.
    void Marcar(bool Abaixo);
    // Adds the number to the field (KmNovo or TempoNovo) of every marked row.
    void Ajustar(const QString& Campo, double Valor);
    // The list written into the route form's working copy (checked first).
    void Gravar();

    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void perguntarKm(bool Aumentar);
    void perguntarTempo(bool Aumentar);

    bool FEmLote = false;
};

void ExecutarAjustarPercursoRotaDlg(TFCadRota* FormRota);
