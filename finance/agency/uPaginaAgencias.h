#pragma once

// The agency or stop selection page of the statements ("Agências"): a list of sections the
// statement covers, built one at a time (a search, or a code typed in the grid), by state, by
// section group or by some poles of a CEEM, each section once, kept in memory while the form is
// open. A statement builds it into its wizard with one call and reads Ids() or Condicao() when it
// loads:
//   FAgencias = new TPaginaAgencias(this, VarianteDemoPasHorario);  // owned by the form
//   FAgencias->pagAgencias ...                                      // the page, for the page flow
//   const QString c = FAgencias->Condicao(binds);                   // "Seccionamento.Id IN (...)"
// The variant says which buttons it shows, how "Grupo" asks, and what limits its searches; the
// object names follow its Nome (navAgenciaEmitenteUF, navSeccEmbarqueUF, ...). The members keep
// the names of the agency list whatever the variant.

#include "KyEventos.h"
#include "Params.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Field;
class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class WizardPage;
struct TFiltroSeccionamentos;

struct TVarianteAgencias {
    // nav<Nome>, grd<Nome>, dts<Nome> and the buttons nav<Nome>Novo, ...UF, ...Grupo, ...Limpar;
    // the list is cds<Nome> unless Lista names it.
    const char* Nome = "AgenciaEmitente";
    const char* Lista = nullptr;
    const char* Pagina = "pagAgencias";
    const char* Titulo = "Agências";
    const char* Subtitulo = "Informe os grupos de agências e clique em Avançar.";
    // A list of stops: no Grupo_Id, "Novo", the stops' hints, search title and message, and a search
    // open to every sector.
    bool Seccionamentos = false;
    // The buttons shown ("Limpar" captioned LimparTexto); SoExcluir leaves the navigator only its
    // "Excluir".
    bool Novo = true, UF = true, Grupo = true, Limpar = true;
    const char* LimparTexto = "Limpar";
    bool SoExcluir = false;
    // "Grupo" asks between the poles of a CEEM and a section group; otherwise a section group.
    bool EscolhaCEEM = true;
    // The search and the typed code keep to the user's sectors (unless he holds actNaoRestringirSetor).
    bool RestringirSetor = true;
    // Only sections of the agency types: in the search, "UF", the section group and the typed code
    // (Agencias), or in the section group only (SoGrupo).
    enum class Tipos { Todos, Agencias, SoGrupo } TiposAgencia = Tipos::Todos;
    // "UF" and "Grupo" enabled only for a user holding actNaoRestringirSetor.
    bool UFGrupoComDireito = false;
    // Codes typed into the grid, and its edit button searching for the current row; the code
    // column's ellipsis.
    bool Digitar = true;
    bool Reticencias = true;
    // The group each agency was added with, the list ordered by it first; without it the list is
    // in the order of country, state, locality and name.
    bool ComGrupo = true;
    // The name column's width in characters (0: the list's own).
    int LarguraNome = 0;
    // The message of a typed code that matches nothing (%s the code); none: the agencies' or the
    // stops' own.
    const char* NaoCadastrado = nullptr;
};

// The statements' variants, as data a form may copy and change: agencies of the user's sectors
// (UF and Grupo for the holder of actNaoRestringirSetor only, in the first), of the agency types,
// by group only; the stops of the transfer reports.
inline constexpr TVarianteAgencias VarianteDemoPasHorario{
    .Nome = "Agencia", .Lista = "cdsAgencia", .Pagina = "pagGrupoAgencia", .UFGrupoComDireito = true};
inline constexpr TVarianteAgencias VarianteConsCarroTransitoTempoParada{
    .Pagina = "pagAgencia", .Titulo = "Agência", .EscolhaCEEM = false};
inline constexpr TVarianteAgencias VarianteDemoExcessoBagagem{.Pagina = "pagGrupoAgencia"};
inline constexpr TVarianteAgencias VarianteDemoReceitaBruta{
    .Pagina = "pagGrupoAgencia", .RestringirSetor = false, .TiposAgencia = TVarianteAgencias::Tipos::Agencias};
inline constexpr TVarianteAgencias VarianteRelDemoVendaPassagem{
    .Pagina = "pagAgenciaEmitente",
    .Subtitulo = "Informe o grupo de agências emitentes e clique em Avançar.",
    .Novo = false,
    .UF = false,
    .LimparTexto = "Limpar tudo",
    .SoExcluir = true,
    .RestringirSetor = false,
    .TiposAgencia = TVarianteAgencias::Tipos::SoGrupo,
    .NaoCadastrado = "Seccionamento não cadastrado ou indisponivel: %s"};
inline constexpr TVarianteAgencias VarianteRelBaldeacaoAnual{.Nome = "SeccEmbarque",
                                                             .Lista = "cdsSeccOrigem",
                                                             .Pagina = "pagSeccionamentos",
                                                             .Titulo = "Seccionamentos",
                                                             .Subtitulo =
                                                                 "Caso necessário informe os seccionamentos de origem.",
                                                             .Seccionamentos = true,
                                                             .RestringirSetor = false};
inline constexpr TVarianteAgencias VarianteRelBaldeacaoDiaria{
    .Nome = "SeccEmbarque",
    .Lista = "cdsSeccOrigem",
    .Pagina = "pagSeccionamento",
    .Titulo = "Seccionamentos",
    .Subtitulo = "Caso necessário, informe os seccionamentos de origem.",
    .Seccionamentos = true,
    .RestringirSetor = false};
// Its "Novo" has no action, so it is left out.
inline constexpr TVarianteAgencias VarianteRelBaldeacao{.Nome = "SeccEmbarque",
                                                        .Pagina = "pagSeccionamentos",
                                                        .Titulo = "Seccionamentos",
                                                        .Subtitulo = "Informe os seccionamentos e clique em avançar.",
                                                        .Seccionamentos = true,
                                                        .Novo = false,
                                                        .RestringirSetor = false};
// A form's boarding and alighting stops.
inline constexpr TVarianteAgencias VarianteSeccEmbarque{.Nome = "SeccEmbarque",
                                                        .Pagina = "pagSeccEmbarque",
                                                        .Titulo = "Seccionamentos",
                                                        .Subtitulo = "Informe os seccionamentos e clique em Avançar.",
                                                        .Seccionamentos = true,
                                                        .RestringirSetor = false};
inline constexpr TVarianteAgencias VarianteSeccDesembarque{.Nome = "SeccDesembarque",
                                                           .Pagina = "pagSeccDesembarque",
                                                           .Titulo = "Seccionamentos",
                                                           .Subtitulo =
                                                               "Informe os seccionamentos e clique em Avançar.",
                                                           .Seccionamentos = true,
                                                           .RestringirSetor = false};

class TPaginaAgencias : public QObject {
    Q_OBJECT
public:
    // Appends the page to the form's wizard; Subtitulo when the statement words it otherwise.
    explicit TPaginaAgencias(TFBaseAss* Form, const char* Subtitulo = nullptr);
    TPaginaAgencias(TFBaseAss* Form, const TVarianteAgencias& Variante);

    WizardPage* pagAgencias = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    // Null when the variant leaves the button out.
    TKywwNavButton* navAgenciaEmitenteNovo = nullptr;
    TKywwNavButton* navAgenciaEmitenteUF = nullptr;
    TKywwNavButton* navAgenciaEmitenteGrupo = nullptr;
    TKywwNavButton* navAgenciaEmitenteLimpar = nullptr;
    TKyDBGrid* grdAgenciaEmitente = nullptr;

    const TVarianteAgencias& Variante() const { return FVariante; }

    // The ids listed, a row being added or changed saved first (its errors reach the caller).
    QList<int> Ids();
    // The listed sections on Campo ("Seccionamento.Id IN (...)", bound); empty for none.
    QString Condicao(SqlBinds& Binds, const QString& Campo = QStringLiteral("Seccionamento.Id"));

    // The section search ("Localizar agência" or "Localizar seccionamento") into a new row or the
    // current one.
    void LocalizarAgencia(bool Nova);
    void BuscarSeccionamento(bool Nova, const QString& Filtro, const QString& Titulo);
    // Every section of the filter not listed yet, with the group; the list's order, position and
    // screen updates come back also on error. Returns how many were added.
    int AdicionarAgencias(const TFiltroSeccionamentos& Filtro, int Grupo_Id);
    // "UF", the section group and the CEEM's poles, with the variant's types, once chosen.
    int AdicionarDaUF(int UF_Id);
    int AdicionarDoGrupo(int GrupoSeccionamento_Id);
    int AdicionarDosPolos(const QList<int>& Polos, int CEEM_Id);
    void AdicionarUF();
    void AdicionarGrupoSeccionamento();
    void AdicionarGrupoCEEM();
    // "Grupo": the kind of group first when the variant asks, then its search.
    void AdicionarGrupo();
    // "Limpar": "Deseja excluir todos registros?".
    void Limpar();
    // "UF" and "Grupo" follow actNaoRestringirSetor where the variant asks (at creation, and again
    // when the form shows).
    void HabilitarBotoes();
    // The code typed in the grid: the row of the section with that code (zero-filled to 4), of the
    // variant's types and the user's sectors, or the variant's message with the code, the cell
    // unchanged.
    void AgenciaCodigoSetText(Field& Campo, const QString& Texto);
    void PreencherAgencia(Field& Campo, const QString& Texto, const QString& Mensagem);

private:
    void montar(TFBaseAss* Form, const char* Subtitulo);
    QStringList tipos(bool Grupo) const;

    TVarianteAgencias FVariante;
    TKyEventos FEventos;
};
