#pragma once

// The base of the dialogs with two lists: the rows available ("Disponíveis", CDS1) above and the
// rows selected ("Selecionados", CDS2) below, with buttons (double click, space bar) that move the
// current row or every row from one list to the other, and a search over each list by a chosen
// field ("Começado com"). A subclass fills CDS1 and CDS2 (in memory) and reads CDS2 after OK.

#include "uBaseDlg.h"

class ClientDataSet;
class DataSet;
class QShowEvent;
class TKyClientDataSet;
class TKyComboBox;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyPanel;
class TKySpeedButton;

class TFBaseListaDuplaCDS : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFBaseListaDuplaCDS(QWidget* AOwner = nullptr);

    TKyPanel* pnlLista1 = nullptr;
    TKyPanel* pnlTituloLista1 = nullptr;
    TKyPanel* pnlLocalizar1 = nullptr;
    TKyComboBox* cbxLocalizarCampo1 = nullptr;
    TKyEdit* edtLocalizarTexto1 = nullptr;
    TKyDBGrid* Grid1 = nullptr;
    TKyDataSource* DataSource1 = nullptr;
    TKyClientDataSet* CDS1 = nullptr;

    TKyPanel* pnlBotoes = nullptr;
    TKySpeedButton* btnParaLista1 = nullptr;      // "Mover para cima"
    TKySpeedButton* btnTodosParaLista1 = nullptr; // "Mover todos para cima"
    TKySpeedButton* btnParaLista2 = nullptr;      // "Move para baixo"
    TKySpeedButton* btnTodosParaLista2 = nullptr; // "Mover todos para baixo"

    TKyPanel* pnlLista2 = nullptr;
    TKyPanel* pnlTituloLista2 = nullptr;
    TKyPanel* pnlLocalizar2 = nullptr;
    TKyComboBox* cbxLocalizarCampo2 = nullptr;
    TKyEdit* edtLocalizarTexto2 = nullptr;
    TKyDBGrid* Grid2 = nullptr;
    TKyDataSource* DataSource2 = nullptr;
    TKyClientDataSet* CDS2 = nullptr;

    // The upward buttons need rows in CDS2, the downward ones rows in CDS1.
    virtual void HabilitarBotoes();
    // Moves A's current row to B, field by field of B's names (a field missing in A raises). When
    // anything fails B's new row is cancelled and A keeps its row; the error goes on.
    void MoverRegistro(DataSet* A, DataSet* B);
    // Every row of A to B; B then stands on its first row.
    void MoverTodos(DataSet* A, DataSet* B);
    // The chooser lists the dataset's visible data fields; the field the dataset is ordered by
    // (else the first) is chosen and applied.
    void PreencherCamposLocalizar(TKyComboBox* Combo, ClientDataSet* DataSet);
    // Orders the dataset by the chosen field.
    void OrdenarPorCampo(TKyComboBox* Combo, ClientDataSet* DataSet);
    // The dataset moves to the nearest row at or after the typed text in the chosen field.
    void LocalizarTexto(TKyComboBox* Combo, TKyEdit* Edit, ClientDataSet* DataSet);

    void btnParaLista1Click();
    void btnTodosParaLista1Click();
    void btnParaLista2Click();
    void btnTodosParaLista2Click();

    // Buttons and both choosers brought up to date.
    void FormShow() override;

protected:
    // Once the window is laid out, the lower list takes the mean height of the two.
    void showEvent(QShowEvent* event) override;

private:
    void criarLista(int n);
};
