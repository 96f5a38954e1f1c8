/*
 * Runs record searches from descriptions: an entry (table, joins, columns, filters) and the values
 * of one call become a configured find dialog, or go to a window of the search's own, and the
 * chosen row comes back as pairs of field path and text. Executar leads: it adapts the entry to
 * the call, obtains the row, then reads the columns the entry lists. The dialog and InstrucaoBusca
 * both take their condition from FiltroBusca, so they restrict rows alike. The named methods of
 * TBusca pick a search by name and pack their arguments into the call.
 */
#include "uBusca.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Field.h"
#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uMsgDadosDlg.h"

#include <QAction>
#include <QSignalBlocker>

#include <memory>

namespace {

TBusca* g_busca = nullptr;

// Unit finalization: the registered instance goes with the program.
struct FinalizacaoBusca {
    // The destructor of TBusca clears g_busca, and deleting null does nothing. An instance still
    // registered at exit must have come from new.
    ~FinalizacaoBusca() { delete g_busca; }
} g_finalizacaoBusca;

TKyHorzAlign alinhamento(const TColunaBusca& c)
{
    return c.AEsquerda ? haLeft : haDefault;
}

// Qt reports a hidden action as disabled; whether the rights left it enabled shows once it is
// visible again, so a hidden one is looked at visible for a moment, its signals held.
bool habilitadoMesmoOculto(QAction& item)
{
    if (item.isVisible())
        return item.isEnabled();
    const QSignalBlocker bloqueio(&item);
    item.setVisible(true);
    const bool habilitado = item.isEnabled();
    item.setVisible(false);
    return habilitado;
}

} // namespace

// Registers the new object as the one instance. RaiseError has to leave by an exception here, as
// the assignment below it would otherwise replace the registered one.
TBusca::TBusca()
{
    if (g_busca)
        RaiseError(QStringLiteral("O objeto Busca já foi criado."));
    g_busca = this;
}

// The comparison keeps an object that is not the registered one from clearing the registration.
TBusca::~TBusca()
{
    if (g_busca == this)
        g_busca = nullptr;
}

TBusca& GetBusca()
{
    // The constructor stores the new object in g_busca, so the result of new needs no variable.
    if (!g_busca)
        new TBusca;
    return *g_busca;
}

// ---- The engine

TEntradaBusca EntradaDaChamada(const TEntradaBusca& Entrada, const TChamadaBusca& Chamada)
{
    // Variar changes a copy, so what it adjusts for this call does not carry over to later
    // searches with the same entry.
    TEntradaBusca e = Entrada;
    if (e.Variar)
        e.Variar(e, Chamada);
    return e;
}

// Collects up to four conditions (the entry's, the call's, the parent's, the sector's) and joins
// them with AND. With none the result is an empty string, which InstrucaoBusca takes as no WHERE
// clause.
QString FiltroBusca(const TEntradaBusca& e, const TChamadaBusca& c)
{
    QStringList partes;
    if (!e.Filtro.isEmpty())
        partes << e.Filtro;
    if (!c.Filtro.isEmpty())
        partes << c.Filtro;
    // FiltroPai marks the parent's place with %1: "Linha_Id = %1" and Id 7 give "Linha_Id = 7". A
    // call without a parent still gets the condition, with 0 or an empty string in it, instead of
    // losing it and listing the rows of every parent.
    if (!e.FiltroPai.isEmpty()) {
        // A parent's id is an integer; a code is an SQL string with its quotes and backslashes
        // escaped, so a quote in a code finds nothing instead of breaking the statement.
        if (e.PaiPorCodigo)
            partes << e.FiltroPai.arg(QuotedSQL(c.Codigo.value_or(QString())));
        else
            partes << e.FiltroPai.arg(c.Id.value_or(0));
    }
    // The sector condition applies when the entry demands it or the call asks for it. An empty
    // answer is skipped, as it could end up as "()" in the statement.
    if (!e.ColunaSetor.isEmpty() && (e.SempreRestringir || c.RestringirSetor))
        if (const QString setor = DM->FiltroSetor(e.ColunaSetor); !setor.isEmpty())
            partes << setor;
    if (partes.size() == 1)
        return partes.first();
    // A part may contain OR, which binds weaker than AND: "Ativo = 1" and "Id = 2 OR Id = 5"
    // become "(Ativo = 1) AND (Id = 2 OR Id = 5)". Without the parentheses row 5 would pass even
    // when inactive.
    for (QString& p : partes)
        p = QLatin1Char('(') + p + QLatin1Char(')');
    return partes.join(QStringLiteral(" AND "));
}

// Decides on the registry button by elimination: the entry must name a registry, the call or the
// registry itself must ask for it, its opener must be registered, and the main menu must grant it.
bool OferecerCadastro(const TEntradaBusca& e, const TChamadaBusca& c)
{
    if (!e.Cadastro)
        return false;
    const TCadastroBusca& cad = *e.Cadastro;
    if (!(c.Cad || cad.SempreOferecido))
        return false;
    if (!Abridor(cad.Abridor))
        return false;
    // A registry the main menu has no item for is offered wherever its opener is in the program.
    if (cad.ItemMenu.isEmpty())
        return true;
    // The user may open the registry from the main menu: its item, when the main window has it.
    QAction* item = FPrincipal ? FPrincipal->ItemMenu(cad.ItemMenu) : nullptr;
    // A menu item that was named but cannot be found counts as a refusal, and so does the absence
    // of a main window.
    if (!item)
        return false;
    // With SoHabilitado an item that is hidden but enabled still counts; otherwise it must be both
    // visible and enabled.
    if (cad.SoHabilitado)
        return habilitadoMesmoOculto(*item);
    return item->isEnabled() && item->isVisible();
}

void ConfigurarBusca(TKyZFindDlg& dlg, const TEntradaBusca& e, const TChamadaBusca& c)
{
    // The entry's title wins; the call's is used only when the entry has none.
    dlg.setTitle(e.Titulo.isEmpty() ? c.Titulo : e.Titulo);
    dlg.setConnection(e.Conexao == TConexaoBusca::Escrita ? &DM->Connection : &DM->ConnectionLeitura);
    dlg.setTableName(e.Tabela);
    dlg.setJoins(e.Juncoes);
    dlg.setFilter(FiltroBusca(e, c));
    dlg.setOrder(e.Ordem);
    dlg.setGroupBy(e.Agrupar);
    for (const TColunaBusca& col : e.Colunas) {
        TKyZFindField& f = dlg.AddField({.Campo = col.Nome,
                                         .Tipo = col.Tipo,
                                         .Rotulo = col.Rotulo,
                                         .Formato = col.Formato,
                                         .Largura = col.Largura,
                                         .Origem = col.Origem});
        f.setVisible(!col.Oculta);
        f.setFilterBy(!col.NaoPesquisavel);
        f.setAlignment(alinhamento(col));
    }
    dlg.setDefField(e.AbreEm);
    dlg.setDefComp(e.Comparacao);
    if (OferecerCadastro(e, c)) {
        const QString abridor = e.Cadastro->Abridor;
        // Looked up again on the click: the window stays open and the search is not repeated.
        dlg.OnCad = [abridor] {
            if (const TAbridor abrir = Abridor(abridor))
                abrir();
        };
    }
    if (e.Largura > 0)
        dlg.setWidth(e.Largura);
    if (e.Altura > 0)
        dlg.setHeight(e.Altura);
    // Runs last, so it can override anything set above.
    if (e.Preparar)
        e.Preparar(dlg);
}

// Builds the search as one SELECT statement. A column Id with Origem P.Pessoa_Id becomes
// "P.Pessoa_Id AS Id"; the alias matters because the fields are looked up by Nome afterwards.
// Joins are added as they stand, so each must bring its own JOIN keyword.
QString InstrucaoBusca(const TEntradaBusca& e, const TChamadaBusca& c)
{
    QStringList colunas;
    for (const TColunaBusca& col : e.Colunas)
        colunas << (col.Origem.isEmpty() ? col.Nome : col.Origem + QStringLiteral(" AS ") + col.Nome);
    QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + e.Tabela;
    for (const QString& j : e.Juncoes)
        sql += QLatin1Char(' ') + j;
    if (const QString filtro = FiltroBusca(e, c); !filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro;
    if (!e.Agrupar.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + e.Agrupar;
    if (!e.Ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + e.Ordem;
    return sql;
}

// Makes a function of the form Executar calls as JanelaPropria: it opens the search as a list with
// a message and lets the user choose a row. Null means no choice was made; otherwise the data set
// itself is returned, and Executar reads the fields of its current row.
std::function<std::unique_ptr<DataSet>(const TEntradaBusca&, const TChamadaBusca&)>
EscolhaEmLista(const QString& Mensagem, std::function<void(DataSet&)> PrepararDados)
{
    return [Mensagem, PrepararDados](const TEntradaBusca& e, const TChamadaBusca& c) -> std::unique_ptr<DataSet> {
        auto q = KyOpenQuery(DM->Connection, InstrucaoBusca(e, c));
        QStringList visiveis;
        for (const TColunaBusca& col : e.Colunas) {
            if (col.Oculta)
                continue;
            visiveis << col.Nome;
            SetFieldDisplay(*q, col.Nome, col.Rotulo.isEmpty() ? col.Nome : col.Rotulo, col.Largura, col.Formato);
        }
        // Hidden columns remain in the data set, so Preenche can still take values from them.
        ShowFieldsOnly(*q, visiveis, true);
        if (PrepararDados)
            PrepararDados(*q);
        if (!MsgDadosSelecionar(q.get(), e.Largura, e.Altura, e.Titulo.isEmpty() ? c.Titulo : e.Titulo, Mensagem))
            return nullptr;
        return q;
    };
}

// Returns false when no row is chosen and throws when entry and record do not match. In both cases
// Valores keeps its former content, because the pairs are gathered in a local vector and moved
// over at the end.
bool TBusca::Executar(const TEntradaBusca& Entrada, const TDescricaoRegistro& Registro, const TChamadaBusca& Chamada,
                      std::vector<std::pair<QString, QString>>& Valores)
{
    const TEntradaBusca e = EntradaDaChamada(Entrada, Chamada);
    // Compares addresses, so the entry must point to this very description; an equal copy is
    // refused. The check comes after Variar, which may have changed the entry, and before a window
    // opens.
    if (e.Registro != &Registro)
        throw Exception(Format(QStringLiteral("A busca %s preenche o registro %s, não %s."),
                               {e.Nome, e.Registro ? e.Registro->Nome() : QString(), Registro.Nome()}));
    // The chosen row's plain text of a column, from the dialog or from the search's own window.
    std::unique_ptr<TKyZFindDlg> dlg;
    // Only one of dlg and linha is set, and coluna below reads from that one. Both are declared
    // out here because the values are read after the branch that filled them.
    std::unique_ptr<DataSet> linha;
    if (e.JanelaPropria) {
        linha = e.JanelaPropria(e, Chamada);
        if (!linha)
            return false;
    } else {
        dlg = std::make_unique<TKyZFindDlg>();
        ConfigurarBusca(*dlg, e, Chamada);
        if (!dlg->Execute())
            return false;
    }
    const auto coluna = [&](const QString& nome) {
        return dlg ? dlg->FieldByName(nome).Value() : linha->FieldByName(nome).AsString();
    };
    // Every field and column is found before the record is touched.
    const QStringList caminhos = Registro.Caminhos();
    std::vector<std::pair<QString, QString>> valores;
    for (const TOrigemCampo& o : e.Preenche) {
        if (!caminhos.contains(o.Campo))
            throw Exception(Format(QStringLiteral("O registro %s não tem o campo %s."), {Registro.Nome(), o.Campo}));
        // An empty Coluna means the column has the field's own name.
        const QString texto = coluna(o.Coluna.isEmpty() ? o.Campo : o.Coluna);
        valores.emplace_back(o.Campo, e.Converter ? e.Converter(o.Campo, texto) : texto);
    }
    Valores = std::move(valores);
    return true;
}

// ---- Sections

bool TBusca::Seccionamento(TSeccionamento& Dados, const QString& Filtro, const QString& Titulo, bool RestringirSetor)
{
    // The shorter overloads end here with a default title and, where the caller gives none, an
    // empty filter.
    return Buscar(Dados, QStringLiteral("Seccionamento"),
                  {.Filtro = Filtro, .Titulo = Titulo, .RestringirSetor = RestringirSetor});
}

bool TBusca::Seccionamento(TSeccionamento& Dados, const QString& Filtro, bool RestringirSetor)
{
    return Seccionamento(Dados, Filtro, QStringLiteral("Localizar seccionamento"), RestringirSetor);
}

bool TBusca::Seccionamento(TSeccionamento& Dados, bool RestringirSetor)
{
    return Seccionamento(Dados, QString(), QStringLiteral("Localizar seccionamento"), RestringirSetor);
}

bool TBusca::SeccionamentoAdm(TSeccionamento& Dados, bool RestringirSetor)
{
    // No title is passed, so the entry has to supply one.
    return Buscar(Dados, QStringLiteral("SeccionamentoAdm"), {.RestringirSetor = RestringirSetor});
}

bool TBusca::SeccionamentoDep(TSeccionamento& Dados, bool RestringirSetor)
{
    return Buscar(Dados, QStringLiteral("SeccionamentoDep"), {.RestringirSetor = RestringirSetor});
}

bool TBusca::SeccionamentoEstoque(TSeccionamento& Dados, bool RestringirSetor)
{
    return Buscar(Dados, QStringLiteral("SeccionamentoEstoque"), {.RestringirSetor = RestringirSetor});
}

bool TBusca::SeccionamentoAgencia(TSeccionamento& Dados, bool RestringirSetor)
{
    return Buscar(Dados, QStringLiteral("SeccionamentoAgencia"), {.RestringirSetor = RestringirSetor});
}

bool TBusca::SeccionamentoHorario(TSeccionamento& Dados, int Horario_Id)
{
    // The id takes the place of %1 in the entry's FiltroPai, when it has one.
    return Buscar(Dados, QStringLiteral("SeccionamentoHorario"), {.Id = Horario_Id});
}

bool TBusca::SeccionamentoViagem(TSeccionamento& Dados, int Viagem_Id)
{
    return Buscar(Dados, QStringLiteral("SeccionamentoViagem"), {.Id = Viagem_Id});
}

bool TBusca::SeccionamentoLinha(TSeccionamento& Dados, int Linha_Id)
{
    return Buscar(Dados, QStringLiteral("SeccionamentoLinha"), {.Id = Linha_Id});
}

// Needs a search name of its own because the entry's PaiPorCodigo fixes whether Codigo or Id is
// used; an entry set for ids would ignore the code and filter by 0.
bool TBusca::SeccionamentoLinha(TSeccionamento& Dados, const QString& Linha_Codigo)
{
    return Buscar(Dados, QStringLiteral("SeccionamentoLinhaCodigo"), {.Codigo = Linha_Codigo});
}

// ---- People, users and personal-data tables

bool TBusca::Pessoa(TPessoa& Dados, bool Cad, const QString& Filtro, const QString& Titulo)
{
    // Cad only asks for the registry button; OferecerCadastro still decides. Designated
    // initializers have to follow the member order of TChamadaBusca.
    return Buscar(Dados, QStringLiteral("Pessoa"), {.Cad = Cad, .Filtro = Filtro, .Titulo = Titulo});
}

bool TBusca::Pessoa(TPessoa& Dados, bool Cad)
{
    return Pessoa(Dados, Cad, QString(), QStringLiteral("Localizar pessoa"));
}

bool TBusca::PessoaTelevenda(TPessoa& Dados, bool Cad, const QString& Filtro, const QString& Titulo)
{
    return Buscar(Dados, QStringLiteral("PessoaTelevenda"), {.Cad = Cad, .Filtro = Filtro, .Titulo = Titulo});
}

bool TBusca::PessoaTelevenda(TPessoa& Dados, bool Cad)
{
    return PessoaTelevenda(Dados, Cad, QString(), QStringLiteral("Localizar pessoa"));
}

bool TBusca::PessoaJuridica(TPessoaJuridica& Dados)
{
    return Buscar(Dados, QStringLiteral("PessoaJuridica"));
}

bool TBusca::Cliente(TCliente& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Cliente"), {.Cad = Cad});
}

bool TBusca::Empresa(TEmpresa& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Empresa"), {.Cad = Cad});
}

bool TBusca::Funcionario(TFuncionario& Dados, bool Cad, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("Funcionario"), {.Cad = Cad, .Filtro = Filtro});
}

bool TBusca::Fornecedor(TFornecedor& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Fornecedor"), {.Cad = Cad});
}

bool TBusca::AgenteDeVendas(TFuncionario& Dados, const QString& Filtro, bool UsuarioOrvitaParceiro)
{
    // The engine above does not read Opcao itself; the flag travels in the call to the entry's
    // hooks that receive it, Variar and JanelaPropria.
    return Buscar(Dados, QStringLiteral("AgenteDeVendas"), {.Filtro = Filtro, .Opcao = UsuarioOrvitaParceiro});
}

bool TBusca::Usuario(TUsuario& Dados, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("Usuario"), {.Filtro = Filtro});
}

bool TBusca::PermissaoUsuario(TUsuario& Dados, const QString& Filtro, const QString& Titulo)
{
    return Buscar(Dados, QStringLiteral("PermissaoUsuario"), {.Filtro = Filtro, .Titulo = Titulo});
}

bool TBusca::PerfilUsuario(TPerfilUsuario& Dados)
{
    return Buscar(Dados, QStringLiteral("PerfilUsuario"));
}

bool TBusca::Perfis(TPerfis& Dados)
{
    return Buscar(Dados, QStringLiteral("Perfis"));
}

bool TBusca::PessoaPasse(TPessoaPasse& Dados, const QString& Filtro, bool ChecarVigencia)
{
    return Buscar(Dados, QStringLiteral("PessoaPasse"), {.Filtro = Filtro, .Opcao = ChecarVigencia});
}

bool TBusca::PessoaAntifraude(TPessoaAntifraude& Dados)
{
    return Buscar(Dados, QStringLiteral("PessoaAntifraude"));
}

bool TBusca::Negativacao(TNegativacao& Dados)
{
    return Buscar(Dados, QStringLiteral("Negativacao"));
}

bool TBusca::CarteiraDigital(TCarteiraDigital& Dados)
{
    return Buscar(Dados, QStringLiteral("CarteiraDigital"));
}

bool TBusca::EntidadeEstudantil(TEntidadeEstudantil& Dados)
{
    return Buscar(Dados, QStringLiteral("EntidadeEstudantil"));
}

bool TBusca::ClassificacaoCliente(TClassificacaoCliente& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("ClassificacaoCliente"), {.Cad = Cad});
}

bool TBusca::Profissao(TProfissao& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Profissao"), {.Cad = Cad});
}

bool TBusca::RamoAtividade(TRamoAtividade& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("RamoAtividade"), {.Cad = Cad});
}

bool TBusca::Funcao(TFuncao& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Funcao"), {.Cad = Cad});
}

bool TBusca::Area(TArea& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Area"), {.Cad = Cad});
}

bool TBusca::Departamento(TDepartamento& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Departamento"), {.Cad = Cad});
}

bool TBusca::TipoDocumento(TTipoDocumento& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("TipoDocumento"), {.Cad = Cad});
}

// ---- Places

bool TBusca::Pais(TPais& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Pais"), {.Cad = Cad});
}

bool TBusca::Regiao(TRegiao& Dados, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("Regiao"), {.Filtro = Filtro});
}

bool TBusca::PaisRegiao(TRegiao& Dados, int Pais_Id)
{
    // Fills the same record type as Regiao but through another entry, which can narrow the list by
    // the country's id.
    return Buscar(Dados, QStringLiteral("PaisRegiao"), {.Id = Pais_Id});
}

bool TBusca::UF(TUF& Dados)
{
    return Buscar(Dados, QStringLiteral("UF"));
}

bool TBusca::Localidade(TLocalidade& Dados)
{
    return Buscar(Dados, QStringLiteral("Localidade"));
}

bool TBusca::Bairro(TBairro& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Bairro"), {.Cad = Cad});
}

bool TBusca::Logradouro(TLogradouro& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Logradouro"), {.Cad = Cad});
}

bool TBusca::TipoLogradouro(TTipoLogradouro& Dados)
{
    return Buscar(Dados, QStringLiteral("TipoLogradouro"));
}

bool TBusca::LocalidadeBairro(TLocalidadeBairro& Dados)
{
    return Buscar(Dados, QStringLiteral("LocalidadeBairro"));
}

bool TBusca::LocalidadeBairroPorLocalidade(TLocalidadeBairro& Dados, int Localidade_Id, bool Cad)
{
    // The two values work independently: Id goes into the parent condition, Cad into
    // OferecerCadastro.
    return Buscar(Dados, QStringLiteral("LocalidadeBairroPorLocalidade"), {.Cad = Cad, .Id = Localidade_Id});
}

bool TBusca::LocalidadeLogradouro(TLocalidadeLogradouro& Dados)
{
    return Buscar(Dados, QStringLiteral("LocalidadeLogradouro"));
}

bool TBusca::LocalidadeLogradouroPorLocalidade(TLocalidadeLogradouro& Dados, int Localidade_Id)
{
    return Buscar(Dados, QStringLiteral("LocalidadeLogradouroPorLocalidade"), {.Id = Localidade_Id});
}

bool TBusca::LocalidadeLogradouroCEP(TLocalidadeLogradouro& Dados, int Localidade_Id, bool Cad)
{
    return Buscar(Dados, QStringLiteral("LocalidadeLogradouroCEP"), {.Cad = Cad, .Id = Localidade_Id});
}

bool TBusca::CaixaPostalComunitaria(TCaixaPostalComunitaria& Dados)
{
    return Buscar(Dados, QStringLiteral("CaixaPostalComunitaria"));
}

bool TBusca::GrandeUsuarioCEP(TGrandeUsuarioCEP& Dados)
{
    return Buscar(Dados, QStringLiteral("GrandeUsuarioCEP"));
}

bool TBusca::UnidadeOperacionalCEP(TUnidadeOperacionalCEP& Dados)
{
    return Buscar(Dados, QStringLiteral("UnidadeOperacionalCEP"));
}
