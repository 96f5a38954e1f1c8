#pragma once

// "Consulta de horários cadastrados": the schedules of one line to pick for a statement's
// schedule list. "Parâmetros" takes the line (validated), a time and a direction; "Horários" lists
// the confirmed schedules with their category, "Todas" and "Nenhuma" mark them, and Finish hands
// the marked ones back in departure order ("Nenhum registro disponível para esta operação." with
// none marked, the dialog staying open).

#include "ListasSelecao.h"
#include "uBaseAss.h"

class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;
class TKywwNavButton;

class TFConsHorarioListaDlg : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFConsHorarioListaDlg(QWidget* AOwner = nullptr);
    ~TFConsHorarioListaDlg() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    WizardPage* pagHorario = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKywwNavButton* navHorarioTodos = nullptr;
    TKywwNavButton* navHorarioNenhum = nullptr;
    TKyDBGrid* grdHorario = nullptr;
    TKyLabel* lblViagemQtd = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormCloseQuery(bool& CanClose) override;
    void Marcar(bool Marcada);

    // What Finish hands back.
    std::vector<THorarios> Escolhidos;

private:
    TKyDataSource* dtsHorario = nullptr;
};

// The dialog on the line's code; true on Finish, the schedules chosen appended to Lista.
bool SelecionarListaHorarios(const QString& Linha_Codigo, std::vector<THorarios>& Lista);
