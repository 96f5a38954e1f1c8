#pragma once

// "Informação": the recent trips whose vehicle-in-transit entry at an agency is overdue, filled from
// the main window's query; from a row the trip's stops and times, the entries' query and the
// typing form; users with the right switch the list to another agency.

#include "uBaseDlg.h"

class DataSet;
class QLabel;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsCarroTransitoPendente : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFConsCarroTransitoPendente(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsDados = nullptr;
    TKyDataSource* dtsDados = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKywwDBNavigator* navViagem = nullptr;
    TKywwNavButton* navViagemTempos = nullptr;
    TKywwNavButton* navViagemConsulta = nullptr;
    TKywwNavButton* navViagemDigitacao = nullptr;
    TKyComboEdit* edtAgencia_Descricao = nullptr;
    QLabel* pnlTotaRegistros = nullptr;
    // The agency the list is of: the session's until another is chosen.
    QString FAgencia_Codigo, FAgencia_Nome;

    void Preparar();
    void edtAgencia_DescricaoButtonClick();
    // The list for a section by the query's second form; "Nenhum registro encontrado." when empty.
    void CarregarAgencia(int Seccionamento_Id);
    void navViagemTemposClick();
    void navViagemConsultaClick();
    void navViagemDigitacaoClick();
};

// Empties the list, copies every row of the query and shows the count.
void PreencherPendencias(TFConsCarroTransitoPendente* Form, DataSet& Query);
// The one modeless window, refilled from the query.
TFConsCarroTransitoPendente* ExibirCarroTransitoPendente(DataSet& Query);
