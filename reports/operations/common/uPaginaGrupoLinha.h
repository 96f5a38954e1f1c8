#pragma once

// The line picker of the statements as a page of the form's wizard ("Grupo de linhas"): the line
// list cdsGrupoLinha added by line group ("Grupo"), emptied ("Limpar", asking first) or a line
// deleted ("Excluir", its schedules with it); as the form's variant asks, a single line
// ("Adicionar nova linha") and, below, the schedules of the current line ("Horários por linhas":
// "Adicionar horários" through the schedule dialog, "Limpar" of that line's schedules). A form
// builds it after its parameters page and reads Ids() or Condicao() when it loads:
//   FLinhas = new TPaginaGrupoLinha(this, {.Avulsa = true, .Horarios = true});
//   const QString c = FLinhas->Condicao(binds);     // lines, and their schedules when listed

#include "KyEventos.h"

#include <QList>
#include <QObject>

#include "Params.h"

class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class WizardPage;

struct TVarianteGrupoLinha {
    // "Adicionar nova linha".
    bool Avulsa = false;
    // The schedule list under the lines.
    bool Horarios = false;
    // The page's title, also the lines' panel caption, and the schedule panel's caption.
    const char* Titulo = "Grupo de linhas";
    const char* TituloHorarios = "Horários por linhas";
};

class TPaginaGrupoLinha : public QObject {
    Q_OBJECT
public:
    TPaginaGrupoLinha(TFBaseAss* Form, TVarianteGrupoLinha Variante);

    WizardPage* pagGrupoLinha = nullptr;
    TKyClientDataSet* cdsGrupoLinha = nullptr;
    TKywwDBNavigator* navGrupoLinha = nullptr;
    TKywwNavButton* navGrupoLinhaGrupo = nullptr;
    TKywwNavButton* navGrupoLinhaLimpar = nullptr;
    TKywwNavButton* navGrupoLinhaAvulsa = nullptr;
    TKyDBGrid* grdGrupoLinha = nullptr;
    TKyClientDataSet* cdsHorarioPorLinha = nullptr;
    TKywwDBNavigator* navHorarioPorLinha = nullptr;
    TKywwNavButton* navHorarioAdicionar = nullptr;
    TKywwNavButton* navHorarioLimpar = nullptr;
    TKyDBGrid* grdHorarioPorLinha = nullptr;

    // "Grupo", "Adicionar nova linha", "Adicionar horários" and the two "Limpar".
    void AdicionarGrupo();
    void AdicionarAvulsa();
    void AdicionarHorarios();
    void Limpar();
    void LimparHorarios();
    // Empties both lists (no question), when they have rows.
    void Esvaziar();

    QList<int> Ids();
    // The lines, each keeping its listed schedules or all of them; empty when none is listed.
    QString Condicao(SqlBinds& Binds);

private:
    void linhaAtual();
    TKyDataSource* dtsGrupoLinha = nullptr;
    TKyDataSource* dtsHorarioPorLinha = nullptr;
    TKyEventos FEventos;
};
