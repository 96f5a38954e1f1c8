#pragma once

// "Terminal de venda": for one sales terminal of a section, the computer-issued ticket forms it
// prints and the printer of each ("Produtos e impressoras", one row at a time). The section is the
// session's unless the user holds "Não restringir usuário".

#include "KyEventos.h"
#include "uBaseAssMap.h"
#include "uBaseDlg.h"

#include <QStringList>

#include <functional>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBComboEdit;
class TKyEdit;
class TKywwDBNavigator;
class TKyZDataSet;

class TFCadProdutoImpressora : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFCadProdutoImpressora(QWidget* AOwner = nullptr);

    TKyComboEdit* edtTerminal_Id = nullptr;
    TKyEdit* edtTerminal_Nome = nullptr;
    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    WizardPage* pagProdutos = nullptr;
    TKyZDataSet* dsProdutoImpressora = nullptr;
    TKyDataSource* dtsProdutoImpressora = nullptr;
    TKywwDBNavigator* navProdutoImpressora = nullptr;
    TKyDBGrid* grdProdutoImpressora = nullptr;

    // The terminal of the typed section with the typed id, refused when there is none.
    void VerificarTerminal();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    // The row dialog on the current row (inserted or put in edit), unless it is the dialog's.
    void editarLinha();
    void descreverLinhas(int Terminal_Id);

    bool FNoDialogo = false;
    TKyEventos FEventos;
};

class TFCadProdutoImpressoraDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFCadProdutoImpressoraDlg(QWidget* AOwner = nullptr);

    // The controls bound to the row being inserted or edited (put in edit when it is not).
    void Montar(TKyDataSource* Linha);

    // The workstation's printers and the current one (replaced by tests).
    static std::function<QStringList()> ListarImpressoras;
    static std::function<QString()> ImpressoraAtual;

    TKyDBComboEdit* edtProduto_Codigo = nullptr;
    TKyDBComboEdit* edtImpressora = nullptr;

    void edtProduto_CodigoButtonClick();
    // "Impressoras": the printer chosen, cut as a row keeps it.
    void edtImpressoraButtonClick();
    // OK posts the row (a refusal keeps the dialog open); anything else cancels its changes.
    void FormCloseQuery(bool& CanClose) override;

private:
    TKyZDataSet* FLinha = nullptr;
};

TFCadProdutoImpressora* ExibirCadProdutoImpressora();
