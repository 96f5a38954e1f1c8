#pragma once

// The rule life cycle on a registry form: one object the registry creates with its row of points of
// variation (CicloRegra.h), which then hooks the master and every list under the freeze, builds the
// frequency pages of both kinds with their period lists and the situation page, and runs
// "Confirmar" (F9) and "Voltar pendente" from the master's menu. The registry keeps only its own
// pages, checks and rules.
//
//   FCiclo = new TCicloRegra(this, VariacaoDesconto());
//   ... the registry's own pages ...
//   FCiclo->CriarPaginaFrequencia(false, "Frequência venda", "Cadastro e ...");
//   FCiclo->CriarPaginaFrequencia(true, "Frequência viagem", "Cadastro e ...");
//   FCiclo->CriarPaginaSituacao("Situação", "Situação da regra de desconto.");
//   FCiclo->CriarMenu();
// and in Preparar, after the master's Describe: FCiclo->Preparar(); FCiclo->LigarLista(dsDescontoLinha, ...).

#include "CicloRegra.h"
#include "KyEventos.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class DataSet;
class QAction;
class TFBaseAssDB;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKyZDataSet;
class TListaFrequencias;
class TListaVigencias;
class WizardPage;

class TCicloRegra : public QObject {
    Q_OBJECT
public:
    TCicloRegra(TFBaseAssDB* Form, const TVariacaoRegra& Variacao);
    ~TCicloRegra() override;

    const TVariacaoRegra& Variacao() const { return FVariacao; }
    // The current rule's id (0 without one, or while it is being inserted); whether it is confirmed
    // as loaded.
    int RegraAtual() const;
    bool Confirmado() const;
    // The master's column of its situation text: the newest situation row's.
    QByteArray OrigemSituacao() const;

    // One kind of frequencies on a page of its own: the frequency list above, the periods of the
    // current frequency below, named after the link table (pagDescontoFrequencia,
    // dsDescontoFrequencia, navDescontoFrequenciaVigencia ...).
    struct TFrequencias {
        const char* Tabela = nullptr;
        WizardPage* Pagina = nullptr;
        TKyZDataSet* DS = nullptr;
        TKyDataSource* Fonte = nullptr;
        TKyZDataSet* DSVigencia = nullptr;
        TKyDataSource* FonteVigencia = nullptr;
        TKyDBGrid* Grade = nullptr;
        TKyDBGrid* GradeVigencia = nullptr;
        TKywwDBNavigator* Navegador = nullptr;
        TKywwDBNavigator* NavegadorVigencia = nullptr;
        TListaFrequencias* Lista = nullptr;
        TListaVigencias* Vigencias = nullptr;
        std::unique_ptr<TPeriodosRegra> Periodos;
    };
    TFrequencias& CriarPaginaFrequencia(bool Viagem, const char* Titulo, const char* Subtitulo);
    TFrequencias* FrequenciasVenda() const { return FVenda.get(); }
    TFrequencias* FrequenciasViagem() const { return FViagem.get(); }
    // The situation page: the newest 15 situations, oldest first, the cursor on the last.
    WizardPage* CriarPaginaSituacao(const char* Titulo, const char* Subtitulo);
    WizardPage* pagSituacao = nullptr;
    TKywwDBNavigator* navSituacao = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    // "Confirmar" (F9) and "Voltar pendente" after a separator of the master's menu.
    void CriarMenu();
    QAction* mniConfirmar = nullptr;
    QAction* mniVoltarPendente = nullptr;

    // The datasets of the pages built, and the master's hooks; from the registry's Preparar once
    // the master is described.
    void Preparar();
    // A list of the rule under the freeze: before a row is inserted, edited or deleted, and inside
    // each write's transaction under the rule's lock, followed there by Verificar (the registry's
    // checks that read the rule's stored rows).
    void LigarLista(TKyZDataSet* DS, std::function<void()> Verificar = {});
    // The registry's own step inside the master's write, after the freeze (on a change or a delete).
    std::function<void(int Kind)> GravarMestre;
    // The registry's own step once a confirmation has been committed and shown.
    std::function<void(int Regra_Id)> AposConfirmar;

    // Refuses every change of a confirmed rule, reading the rule's row and flag from the database
    // each time ("Este registro já foi confirmado."); inside a write, under the rule's lock.
    void VerificarAlterar();
    // Appends a situation row for the current rule at once.
    void IncluirSituacao(const QString& Situacao, const QString& Obs);
    void mniConfirmarClick();
    void mniVoltarPendenteClick();

private:
    void DepoisMudarSituacao();
    void DescreverSituacao();

    TFBaseAssDB* F;
    const TVariacaoRegra& FVariacao;
    std::unique_ptr<TFrequencias> FVenda;
    std::unique_ptr<TFrequencias> FViagem;
    // The names the built pages and datasets hold for their life.
    std::deque<QByteArray> FNomes;
    bool FInseriu = false;

    TKyEventos FEventos; // the last member
};
