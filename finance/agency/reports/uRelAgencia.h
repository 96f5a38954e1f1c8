#pragma once

// "Relatórios de agência": one agency's own text-mode reports and its ticket file, each page
// gathering one job's parameters: the agent cash closing, the requisitioned tickets protocol,
// the RMD from the ticket record and the ticket file (the last two pages disabled, as designed).
// The jobs are the widget-free prints of this folder; the form validates, checks the pending
// printed forms, runs them and shows the preview.

#include "DateTime.h"
#include "KyEventos.h"
#include "TextPrint.h"
#include "uBaseAssMap.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TKyCheckBox;
class TKyCheckListBox;
class TKyComboEdit;
class TKyEdit;
class TKyGroupBox;
class TKyButton;
class TKywwDBDateTimePicker;

class TFRelAgencia : public TFBaseAssMap {
    Q_OBJECT
public:
    // Hoje: the workstation's day, whose eve the dates start on.
    explicit TFRelAgencia(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());

    WizardPage* pagPPR = nullptr;
    WizardPage* pagRMD = nullptr;
    WizardPage* pagGeradorTxt = nullptr;

    TKyComboEdit* edtFechaCaixa_AgenciaCodigo = nullptr;
    TKyEdit* edtFechaCaixa_AgenciaNome = nullptr;
    TKyComboEdit* edtFechaCaixa_OperadorCodigo = nullptr;
    TKyEdit* edtFechaCaixa_OperadorNome = nullptr;
    TKywwDBDateTimePicker* edtFechaCaixa_DataVendaInicial = nullptr;
    TKywwDBDateTimePicker* edtFechaCaixa_DataVendaFinal = nullptr;
    TKyCheckBox* chkDetalhado = nullptr;

    TKyComboEdit* edtPPR_EmpresaCodigo = nullptr;
    TKyEdit* edtPPR_EmpresaNome = nullptr;
    TKyComboEdit* edtPPR_AgenciaCodigo = nullptr;
    TKyEdit* edtPPR_AgenciaNome = nullptr;
    TKywwDBDateTimePicker* edtPPR_DataVendaInicial = nullptr;
    TKywwDBDateTimePicker* edtPPR_DataVendaFinal = nullptr;
    TKyCheckBox* chkEstadual = nullptr;
    TKyCheckBox* chkFederal = nullptr;

    TKyComboEdit* edtRmd_EmpresaCodigo = nullptr;
    TKyEdit* edtRmd_EmpresaNome = nullptr;
    TKyComboEdit* edtRmd_AgenciaCodigo = nullptr;
    TKyEdit* edtRmd_AgenciaNome = nullptr;
    TKyEdit* edtRmd_ValorContabil = nullptr;
    TKywwDBDateTimePicker* edtRmd_DataInicial = nullptr;
    TKywwDBDateTimePicker* edtRmd_DataFinal = nullptr;
    TKyGroupBox* grpRmd_TipoLinha = nullptr;
    TKyCheckBox* chkRmd_Municipal = nullptr;
    TKyCheckBox* chkRmd_Estadual = nullptr;
    TKyCheckBox* chkRmd_Federal = nullptr;
    TKyGroupBox* grpRmd_Tipo = nullptr;
    TKyCheckListBox* chkRmd_Tipo = nullptr;
    QMenu* popRmd_Tipo = nullptr;
    QAction* mniMarcarTodos = nullptr;
    QAction* mniDesmarcarTodos = nullptr;
    TKyCheckBox* chkVendaTelefone = nullptr;
    TKyCheckBox* chkRmd_ListaPasTmp = nullptr;
    TKyEdit* edtRmd_Modelo = nullptr;
    TKyEdit* edtRmd_Serie = nullptr;
    TKyEdit* edtRmd_Numero = nullptr;

    TKyButton* btnGerarArquivo = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;

    void pagMestreFinishButtonClick();
    void pagPPRFinishButtonClick();
    void pagRMDFinishButtonClick();
    void btnGerarArquivoClick();
    void AtualizarCamposRmd();
    void CarregarTiposRmd();

    // The pages of the last print laid out (what the preview showed).
    const TextJob& Trabalho() const { return *FTrabalho; }

    void FormShow() override;
    void AssistenteActivePageChanged() override;

private:
    void MontarFechamento();
    void MontarPPR();
    void MontarRmd();
    void MontarGeradorTxt();
    void BotaoPadrao();
    // The preview of the job laid out, under the text printer's caption.
    void Visualizar();

    TDateTime FHoje;
    std::unique_ptr<TextJob> FTrabalho;
    TKyEventos FEventos;
};

// The single instance, brought to the front or created; no menu item opens it.
TFRelAgencia* ExibirRelAgencia();
