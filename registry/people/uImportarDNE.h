#pragma once

// The import screen of the national postal address base: the folder, the list of its text files
// with the kind each file's name tells (which the user may change or untick), and the run that
// stages them and loads the ticked ones into the address tables in one transaction.

#include "DneArquivos.h"
#include "uBaseAss.h"

#include <vector>

class QPushButton;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyWaitDlg;
class TKywwDBNavigator;
class TKywwNavButton;

class TFImportarDNE : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFImportarDNE(QWidget* AOwner = nullptr);
    ~TFImportarDNE() override;

    TKyComboEdit* edtCaminho = nullptr;
    QPushButton* btnListar = nullptr;
    TKywwDBNavigator* navLista = nullptr;
    TKywwNavButton* navTodos = nullptr;
    TKywwNavButton* navNenhum = nullptr;
    TKyDBGrid* grdLista = nullptr;
    TKyClientDataSet* cdsDNE = nullptr;
    TKyDataSource* dtsDNE = nullptr;
    TKyWaitDlg* FWaitDlg = nullptr;

    void Preparar() override;
    void FormCreate() override;
    void FormShow() override;
    void cdsDNEAfterOpen();
    void grdListaLayoutChanged();
    void edtCaminhoButtonClick();
    void edtCaminhoValidate();
    void btnListarClick();
    void MarcarTodos(bool Seleciona);
    void AssistenteFinishButtonClick();
    // Stages the listed files and loads the ticked ones; on success says so and unticks every row.
    void ProcessarImportacaoDNE();

    // The rows of the list as the load reads them, in path order.
    std::vector<TArquivoDNE> Arquivos();
};

TFImportarDNE* ExibirImportarDNE();

// Registers the import's opener by name.
void RegistrarImportarDNE();
