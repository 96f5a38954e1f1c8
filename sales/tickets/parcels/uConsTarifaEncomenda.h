#pragma once

// The parcel tariff query: the route built stretch by stretch from departures picked in the
// schedule-and-seat lookup (F5 or "Novo"), then each stretch's kilometres, fare and promotional
// mark and the route's total. Nothing is written.

#include "uBaseAssMap.h"

class TFConsHorarioDlg;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsTarifaEncomenda : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsTarifaEncomenda(QWidget* AOwner = nullptr);
    ~TFConsTarifaEncomenda() override;

    // Adds the stretch of a departure picked in the lookup, chained to the current stretch.
    void Novo();
    // Deletes the current stretch.
    void Excluir();
    // Empties the route after "Deseja limpar todas as consultas?".
    void Limpar();
    // Prices every stretch into the tariff list and the total; refuses an empty route.
    void pagMestreExitPage();

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    TFConsHorarioDlg* ConsHorario() const { return FConsHorario; }

    TKyClientDataSet* cdsTrecho = nullptr;
    TKyDataSource* dtsTrecho = nullptr;
    TKyClientDataSet* cdsTarifa = nullptr;
    TKyDataSource* dtsTarifa = nullptr;
    TKywwDBNavigator* navTrecho = nullptr;
    TKywwNavButton* navTrechoNovo = nullptr;
    TKywwNavButton* navTrechoExcluir = nullptr;
    TKywwNavButton* navTrechoLimpar = nullptr;
    TKyDBGrid* grdTrecho = nullptr;
    WizardPage* pagTarifa = nullptr;
    TKyDBGrid* grdTarifa = nullptr;
    TKyEdit* edtTarifa = nullptr;

private:
    TFConsHorarioDlg* FConsHorario = nullptr;
};

TFConsTarifaEncomenda* ExibirConsTarifaEncomenda();
