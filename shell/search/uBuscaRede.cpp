// The searches of the network, schedules, trips and vehicles: their entries of the search table and the
// catalogue's methods that run them.

#include "uBuscaTabelaComum.h"

#include "DataSet.h"
#include "Field.h"
#include "uConexaoSql.h"
#include "uEvento.h"

#include <functional>

namespace {

// The trip-link search hands back the link's id alone: a record of that one field.
struct TVinculoHorarioEmX {
    // The link's id going in and coming out: TBusca::VinculoHorarioEmX fills it with the caller's
    // value before the search and reads the chosen one back. It starts at zero, so a record built
    // without an id holds a defined value.
    int Id = 0;
};

} // namespace

// This specialisation has to stand outside the unnamed namespace, because C++ accepts it only in a
// namespace that encloses the primary template. That is why the unnamed namespace closes above and
// opens again below. R_<TVinculoHorarioEmX>() and Buscar need it to reach the record's field by
// name.
template <> struct TRegistroInfo<TVinculoHorarioEmX> {
    // Gives the one description of the record. It is handed out by reference, so it must be an
    // object that outlives the call, hence the static local.
    static const TDescricaoRegistro& Descricao()
    {
        // Built on the first call and kept until the program ends. The field's name must stay
        // "Id", the name the VinculoHorarioEmX entry lists in Preenche. The Membro lambda casts
        // the untyped pointer blindly, so it may be given nothing but a TVinculoHorarioEmX, and
        // its Integer type must go on matching the int member.
        static const TDescricaoRegistro d(
            "TVinculoHorarioEmX",
            {TCampoRegistro{.Nome = QStringLiteral("Id"),
                            .Tipo = TTipoCampoRegistro::Integer,
                            .Membro = [](void* r) -> void* { return &static_cast<TVinculoHorarioEmX*>(r)->Id; }}});
        return d;
    }
};

namespace {

using namespace TabelaBusca;

// The companies as the line searches join them: a person with its company record.
const char* const JuncaoEmpresa =
    "JOIN (SELECT Pessoa.Id, Pessoa.NomeUsual, PessoaEmpresa.Codigo FROM Pessoa       JOIN "
    "PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) AS Empresa";

// A month number as its three-letter name.
QString mesAbreviado(const char* coluna)
{
    // Only the column after CASE varies. For PeriodoSazonal.MesInicial holding 2 the expression
    // yields "FEV"; for a NULL or a number outside 1 to 12 it yields NULL, as there is no ELSE.
    // The result is text, so sorting by it would put ABR before JAN. The double quotes are string
    // literals in MySQL's default mode, and the column name goes in unescaped, so pass constants.
    return U("CASE ") + U(coluna)
           + U("   WHEN 1 THEN \"JAN\"   WHEN 2 THEN \"FEV\"   WHEN 3 THEN \"MAR\"   WHEN 4 THEN \"ABR\"   WHEN 5 THEN "
               "\"MAI\"   WHEN 6 THEN \"JUN\"   WHEN 7 THEN \"JUL\"   WHEN 8 THEN \"AGO\"   WHEN 9 THEN \"SET\"   WHEN "
               "10 THEN \"OUT\"   WHEN 11 THEN \"NOV\"   WHEN 12 THEN \"DEZ\" END");
}

// An overload for SQL expressions put together at run time, such as those of mesAbreviado or
// conexaosql, which are QString and not literals. Declaring it here hides the C functions that the
// using-directive brings in, so the using-declaration after it is needed to make both sets of
// overloads visible to the entries below.
TColunaBusca C(const QString& origem, const char* nome, TFieldType tipo, int largura, const char* rotulo)
{
    // The call is qualified to reach the table's own C, which takes literals. It goes in with an
    // empty origin that the next line replaces, so the name, type, width and label are set up the
    // same way as for every other column.
    TColunaBusca c = TabelaBusca::C("", nome, tipo, largura, rotulo);
    c.Origem = origem;
    return c;
}
using TabelaBusca::C;

// A field of an embedded record from its usual column ("Linha.Id" from Linha_Id).
TOrigemCampo D(const char* campo)
{
    // The field's dotted path serves twice: as the target inside the record and as the source of
    // the column name. D("TipoVeiculo.Descricao") therefore reads the column
    // TipoVeiculo_Descricao, and an entry that uses D must give its joined column exactly that
    // alias. Where the alias differs, the pair is written out, as ViagemItem does with Secc_Id.
    const QString c = U(campo);
    return {c, ColunaPadrao(c)};
}

// Takes the registry by value and returns the changed copy, so it can wrap a call to cadastro()
// inside an entry's initialiser. The Veiculo entry uses it to have its registry depend on the menu
// item being enabled, not on its being visible.
TCadastroBusca soHabilitado(TCadastroBusca c)
{
    c.SoHabilitado = true;
    return c;
}

// Adds the searches of sections, lines, routes and tolls. Three rules hold for the entries in all
// these functions. The designated initialisers must follow the order in which TEntradaBusca
// declares its members, or the code doesn't compile. AbreEm repeats the label of a column, accents
// included, so a changed label must be changed there too. Nome must equal the string that the
// matching TBusca method passes to Buscar, which the compiler can't check.
void secoesERede(std::vector<TEntradaBusca>& t)
{
    // With a single table there is nothing to disambiguate, so the columns go unqualified. A join
    // added here would call for the table's name before Id and Descricao.
    t.push_back({
        .Nome = U("GrupoSeccionamento"),
        .Registro = R_<TGrupoSeccionamento>(),
        .Titulo = U("Localizar grupo de seccionamentos"),
        .Tabela = U("GrupoSeccionamento"),
        .Colunas = {C("Id", ftInteger, 8, "Id"), C("Descricao", ftString, 50, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The parent is the section's code and not its id, hence PaiPorCodigo. The inner join remains
    // when Variar drops the parent filter, so a terminal whose Seccionamento_Id matches no section
    // is not listed in either case. The section's code and name are shown to tell terminals apart
    // but aren't written to the record.
    t.push_back({
        .Nome = U("SeccionamentoPDV"),
        .Registro = R_<TSeccionamentoPDV>(),
        .Titulo = U("Terminal"),
        .Tabela = U("SeccionamentoPDV"),
        .Juncoes = linhas({"JOIN Seccionamento ON Seccionamento.Id = SeccionamentoPDV.Seccionamento_Id"}),
        .FiltroPai = U("Seccionamento.Codigo = %1"),
        .PaiPorCodigo = true,
        .Colunas = {C("SeccionamentoPDV.Id", ftInteger, 6, "Id"),
                    C("SeccionamentoPDV.Terminal", ftString, 20, "Terminal"),
                    C("SeccionamentoPDV.NumeroHD", ftString, 10, "Número HD"),
                    C("Seccionamento.Codigo", ftString, 10, "Ag. Código"),
                    C("Seccionamento.Nome", ftString, 30, "Ag. Nome"),
                    C("SeccionamentoPDV.DataHoraAtualizacao", ftString, 20, "Data/Hora Alteração")},
        .AbreEm = U("Terminal"),
        .Conexao = TConexaoBusca::Escrita,
        .Preenche = {"Id", "Terminal", "NumeroHD"},
        // Every terminal when no section is given.
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca& c) {
                // An absent code, a null string and an empty one are treated alike: value_or turns
                // the first into a null QString, and isEmpty is true for all three. Without this
                // the filter would become a comparison with an empty code and would not list every
                // terminal. A code such as "0101" leaves the filter in place.
                if (c.Codigo.value_or(QString()).isEmpty())
                    e.FiltroPai.clear();
            },
    });
    // The entry's name and its table's differ: the rows come from SeccionamentoTotalBus. The
    // computed columns carry a second argument, the alias under which the result is read, since an
    // expression has no plain field name. Only Id is written, so the caller has to load the rest
    // of the mapping from it.
    t.push_back({
        .Nome = U("DeParaSeccionamentoTotalBus"),
        .Registro = R_<TDeParaSeccionamentoTotalBus>(),
        .Titulo = U("Localizar na tabela De-Para ( Seccionamentos )"),
        .Tabela = U("SeccionamentoTotalBus"),
        .Juncoes = linhas({"JOIN Seccionamento ON Seccionamento.Id = SeccionamentoTotalBus.Seccionamento_Id"}),
        .Colunas = {C("SeccionamentoTotalBus.Id", ftInteger, 10, "Ident."),
                    C("CONCAT(Seccionamento.Codigo, \" - \", Seccionamento.Nome)", "Nome", ftString, 40,
                      "Seccionamento"),
                    C("SeccionamentoTotalBus.SeccionamentoTotalBus_Id", ftInteger, 15, "Seccionamento TotalBus"),
                    C("IF(SeccionamentoTotalBus.ConsultarTotalBus, \"Sim\", \"Não\")", "ConsultarTotalBus", ftString,
                      20, "Consultar no TotalBus?")},
        .AbreEm = U("Ident."),
        .Preenche = {"Id"},
    });
    // The inner join leaves out a CEEM without a region. Regiao.Nome gets the alias "Regiao"
    // because Preenche writes it to the record's field of that name; renaming one without the
    // other breaks the match. The id is hidden yet must stay among the columns, since it is
    // written too.
    t.push_back({
        .Nome = U("CEEM"),
        .Registro = R_<TCEEM>(),
        .Titulo = U("Localizar CEEM"),
        .Tabela = U("CEEM"),
        .Juncoes = linhas({"JOIN Regiao ON Regiao.Id = CEEM.Regiao_Id"}),
        .Colunas = {C("CEEM.Id", ftInteger, 7, "Ident.").oculta(), C("CEEM.Codigo", ftInteger, 10, "Código"),
                    C("CEEM.Descricao", ftString, 45, "Descrição"), C("Regiao.Nome", "Regiao", ftString, 15, "Região")},
        .AbreEm = U("Código"),
        .Preenche = {"Id", "Codigo", "Descricao", "Regiao"},
    });
    // A goal is listed only if its CEEM, that CEEM's region and its own section all exist, as the
    // joins are inner. The column CEEM_Seccionamento shows the section of the goal itself, joined
    // through Meta.Seccionamento_Id, in spite of its prefix. IF gives "Não" for a NULL Confirmado
    // as well as for 0. The search opens on the Id with fcEqual, the comparison for an exact
    // number.
    t.push_back({
        .Nome = U("Meta"),
        .Registro = R_<TMeta>(),
        .Titulo = U("Localizar meta"),
        .Tabela = U("Meta"),
        .Juncoes = linhas({"JOIN CEEM ON CEEM.Id = Meta.CEEM_Id JOIN Regiao ON Regiao.Id = CEEM.Regiao_Id JOIN "
                           "Seccionamento ON Seccionamento.Id = Meta.Seccionamento_Id"}),
        .Colunas = {C("Meta.Id", ftInteger, 6, "Id"), C("Meta.Descricao", ftString, 25, "Descrição"),
                    C("CEEM.Codigo", "CEEM_Codigo", ftString, 10, "CEEM Código"),
                    C("CEEM.Descricao", "CEEM_Descricao", ftString, 25, "CEEM Descrição"),
                    C("CONCAT(Seccionamento.Codigo, \" - \", Seccionamento.Nome)", "CEEM_Seccionamento", ftString, 25,
                      "Seccionamento"),
                    C("Regiao.Nome", "CEEM_Regiao", ftString, 10, "Região"), C("Meta.Ano", ftString, 6, "Ano"),
                    C("Meta.Mes", ftString, 6, "Mês"),
                    C("IF(Meta.Confirmado, \"Sim\", \"Não\")", "Confirmado", ftString, 5, "Confirmado?")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        // The goals' registry has no menu item: the search offers it wherever it is in the program.
        .Cadastro = TCadastroBusca{.Abridor = U("ExibirCadMeta"), .SempreOferecido = true},
        .Preenche = {"Id"},
    });

    // The origin and destination are two aliases of Seccionamento, both left-joined, so a line
    // lacking one is still listed; its description is then NULL, since MySQL's CONCAT returns NULL
    // when any part is. The company join is inner: a line whose Pessoa_Id has no PessoaEmpresa row
    // drops out. JuncaoEmpresa ends before its ON, and each entry that uses it adds its own
    // condition, here on Linha.Pessoa_Id.
    const TEntradaBusca linha{
        .Nome = U("Linha"),
        .Registro = R_<TLinha>(),
        .Titulo = U("Localizar linha"),
        .Tabela = U("Linha"),
        .Juncoes =
            {U("LEFT JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id LEFT JOIN "
               "Seccionamento Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id LEFT JOIN Seccionamento Destino "
               "ON Destino.Id = Linha.SeccionamentoDestino_Id ")
             + U(JuncaoEmpresa) + U(" ON Empresa.Id = Linha.Pessoa_Id")},
        .Colunas = {C("Linha.Id", ftInteger, 6, "Id"), C("Linha.Codigo", ftString, 6, "Código"),
                    C("CONCAT(Origem.Nome, ' x ', Destino.Nome)", "Descricao", ftString, 40, "Descrição"),
                    C("Empresa.Codigo", "Empresa_Codigo", ftString, 30, "Empresa"),
                    C("Empresa.NomeUsual", "Empresa_NomeUsual", ftString, 30, "Nome"),
                    C("Linha.Tipo", ftString, 0, "Tipo"), C("Linha.Situacao", ftString, 0, "Situação")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Codigo", "Descricao", "Empresa_Codigo", "Empresa_NomeUsual", "Tipo"},
    };
    t.push_back(linha);
    // Reuses JuncaoEmpresa with the group's own Pessoa_Id as the condition. Empresa offers only
    // the three fields picked in that subquery, Id, NomeUsual and Codigo; another company column
    // must be added there first. The hidden Empresa_Id lets the record carry the company's id
    // along with the code and name the user sees.
    t.push_back({
        .Nome = U("GrupoLinha"),
        .Registro = R_<TGrupoLinha>(),
        .Titulo = U("Localizar grupo de linhas"),
        .Tabela = U("GrupoLinha"),
        .Juncoes = {U(JuncaoEmpresa) + U(" ON Empresa.Id = GrupoLinha.Pessoa_Id")},
        .Colunas = {C("GrupoLinha.Id", ftInteger, 8, "Id"), C("GrupoLinha.Descricao", ftString, 30, "Descrição"),
                    C("Empresa.Id", "Empresa_Id", ftString, 10, "Empresa Id").oculta(),
                    C("Empresa.Codigo", "Empresa_Codigo", ftString, 10, "Empresa"),
                    C("Empresa.NomeUsual", "Empresa_NomeUsual", ftString, 20, "Nome")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Empresa_Id", "Descricao", "Empresa_Codigo", "Empresa_NomeUsual"},
    });
    // Ordem groups the routes by type, and no second key is given, so the order inside one type is
    // left to the database. The column labelled "Código" is the route's Id. Only that Id reaches
    // the record; description and type are there for the choice.
    t.push_back({
        .Nome = U("Rota"),
        .Registro = R_<TRota>(),
        .Titulo = U("Localizar rota"),
        .Tabela = U("Rota"),
        .Ordem = U("Rota.Tipo"),
        .Colunas = {C("Id", ftInteger, 10, "Código"), C("Descricao", ftString, 50, "Descrição"),
                    C("Tipo", ftString, 0, "Tipo")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // Lists the sections of one route in travel order, by KmPercurso, not by code or name. Two ids
    // are kept apart: Id is the row of ComplementoRota, Seccionamento.Id the section it points to.
    // The left join keeps a row whose section is missing, with an empty code and name. The aliases
    // Seccionamento_Id, _Codigo and _Nome are the ones D derives.
    t.push_back({
        .Nome = U("ComplementoRota"),
        .Registro = R_<TComplementoRota>(),
        .Titulo = U("Localizar seccionamento da rota"),
        .Tabela = U("ComplementoRota"),
        .Juncoes = linhas({"LEFT JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"}),
        .FiltroPai = U("ComplementoRota.Rota_Id = %1"),
        .Ordem = U("ComplementoRota.KmPercurso"),
        .Colunas = {C("ComplementoRota.Id", ftInteger).oculta(),
                    C("Seccionamento.Id", "Seccionamento_Id", ftInteger).oculta(),
                    C("Seccionamento.Codigo", "Seccionamento_Codigo", ftString, 6, "Código"),
                    C("Seccionamento.Nome", "Seccionamento_Nome", ftString, 0, "Nome")},
        .AbreEm = U("Código"),
        .Comparacao = fcEqual,
        .Preenche = {"Id", D("Seccionamento.Id"), D("Seccionamento.Codigo"), D("Seccionamento.Nome")},
    });
    // Seccionamento is joined four times, so each use needs its own alias, and a caller of these
    // columns must name Origem, Destino, Embarque or Desembarque and not the table. As the joins
    // are inner, a resource missing any of the four sections, or its line, isn't listed.
    t.push_back({
        .Nome = U("LinhaRecurso"),
        .Registro = R_<TLinhaRecurso>(),
        .Titulo = U("Localizar recurso"),
        .Tabela = U("LinhaRecurso"),
        .Juncoes =
            linhas({"JOIN Linha ON Linha.Id = LinhaRecurso.Linha_Id",
                    "JOIN Seccionamento AS Origem ON Origem.Id = LinhaRecurso.Seccionamento_Id_Origem",
                    "JOIN Seccionamento AS Destino ON Destino.Id = LinhaRecurso.Seccionamento_Id_Destino",
                    "JOIN Seccionamento AS Embarque ON Embarque.Id = LinhaRecurso.Seccionamento_Id_Embarque",
                    "JOIN Seccionamento AS Desembarque ON Desembarque.Id = LinhaRecurso.Seccionamento_Id_Desembarque"}),
        .Colunas = {C("LinhaRecurso.Id", ftInteger, 7, "Ident."), C("Linha.Codigo", "Linha", ftString, 7, "Linha"),
                    C("Origem.Nome", "Origem", ftString, 20, "Origem"),
                    C("Destino.Nome", "Destino", ftString, 20, "Destino"),
                    C("Embarque.Nome", "Embarque", ftString, 20, "Embarque"),
                    C("Desembarque.Nome", "Desembarque", ftString, 20, "Desembarque"),
                    C("LinhaRecurso.Ativo", ftString, 10, "Ativo")},
        .AbreEm = U("Ident."),
        .Preenche = {"Id"},
    });
    // The column read as "Ativo" is the computed text "Sim" or "Não", not the stored flag, and
    // Preenche takes the record's Ativo from that column. Changing the text shown therefore
    // changes what the record receives.
    t.push_back({
        .Nome = U("PracaPedagio"),
        .Registro = R_<TPracaPedagio>(),
        .Titulo = U("Localizar praça de pedágio"),
        .Tabela = U("PracaPedagio"),
        .Colunas = {C("PracaPedagio.Id", ftInteger, 6, "Id"), C("PracaPedagio.Descricao", ftString, 30, "Descrição"),
                    C("IF(PracaPedagio.Ativo, \"Sim\", \"Não\")", "Ativo", ftString, 6, "Ativa?")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao", "Ativo"},
    });
    // The registry has no menu item: offered with Cad wherever it is in the program.
    t.push_back({
        .Nome = U("SistemaIntegrado"),
        .Registro = R_<TSistemaIntegrado>(),
        .Titulo = U("Localizar sistema integrado"),
        .Tabela = U("SistemaIntegrado"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao", ftString, 60, "Descrição")},
        .AbreEm = U("Descrição"),
        .Cadastro = TCadastroBusca{.Abridor = U("ExibirCadSistemaIntegrado")},
        .Preenche = {"Id", "Descricao"},
    });
}

// Adds the searches of granting authorities, vehicle types, services and vehicles. Several entries
// are made by copying an earlier one and changing a few members. push_back stores a copy, so what
// is changed afterwards doesn't reach the entry already in the table, but a change to the base
// entry does reach each variant derived from it.
void poderesEVeiculos(std::vector<TEntradaBusca>& t)
{
    // The country is reached through the state, so a row without a UF has neither; both joins are
    // left joins to keep such a row in the list. The aliases UF and Pais are the names of the
    // record's fields, which lets Preenche list them without a pair.
    t.push_back({
        .Nome = U("PoderConcedente"),
        .Registro = R_<TPoderConcedente>(),
        .Titulo = U("Localizar poder concedente"),
        .Tabela = U("PoderConcedente"),
        .Juncoes = linhas({"LEFT JOIN UF ON UF.Id = PoderConcedente.UF_Id LEFT JOIN Pais ON Pais.Id = UF.Pais_Id"}),
        .Colunas = {C("PoderConcedente.Id", ftInteger, 6, "Id"),
                    C("PoderConcedente.Descricao", ftString, 0, "Descrição"), C("UF.Sigla", "UF", ftString, 0, "UF"),
                    C("Pais.Nome", "Pais", ftString, 20, "País")},
        .AbreEm = U("Descrição"),
        .Cadastro = cadastro("ExibirCadPoderConcedente", "mnicdPoderConcedente"),
        .Preenche = {"Id", "Descricao", "UF", "Pais"},
    });
    // The record's Id is that of the link between type and authority, while TipoVeiculo_Id is the
    // type's. The link's id is hidden and the grid shows the type's under the label "Id".
    // CategoriaZVD is written as a pair because the field's name lacks the column's prefix. The
    // left joins keep a link whose type has no BPe service, leaving code and description empty.
    t.push_back({
        .Nome = U("VeiculoPoderConcedente"),
        .Registro = R_<TVeiculoPoderConcedente>(),
        .Titulo = U("Localizar veículo x poder concedente"),
        .Tabela = U("VeiculoPoderConcedente"),
        .Juncoes = linhas({"LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id",
                           "LEFT JOIN TipoServicoBPe ON TipoServicoBPe.Id = TipoVeiculo.TipoServicoBPe_Id"}),
        .FiltroPai = U("VeiculoPoderConcedente.PoderConcedente_Id = %1"),
        .Colunas = {C("VeiculoPoderConcedente.Id", ftInteger, 0, "Id").oculta(),
                    C("TipoVeiculo.Id", "TipoVeiculo_Id", ftInteger, 6, "Id"),
                    C("TipoVeiculo.Descricao_Empresa", "TipoVeiculo_Descricao", ftString, 0, "Descrição"),
                    C("TipoVeiculo.CategoriaZVD", "TipoVeiculo_CategoriaZVD", ftString, 0, "Categoria ZVD"),
                    C("TipoServicoBPe.Codigo", "TipoServicoBPe_Codigo", ftString, 8, "Código"),
                    C("UPPER(TipoServicoBPe.Descricao)", "TipoServicoBPe_Descricao", ftString, 28,
                      "Tipo de serviço BPe")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id",
                     "TipoVeiculo_Id",
                     "TipoVeiculo_Descricao",
                     {"CategoriaZVD", "TipoVeiculo_CategoriaZVD"},
                     "TipoServicoBPe_Codigo",
                     "TipoServicoBPe_Descricao"},
    });
    // As with the vehicle types, Id is the hidden id of the link row and TipoPiso_Id the floor
    // type's own. The method passes the authority as Id, so %1 receives a number and PaiPorCodigo
    // stays unset.
    t.push_back({
        .Nome = U("PisoPoderConcedente"),
        .Registro = R_<TPisoPoderConcedente>(),
        .Titulo = U("Localizar piso x poder concedente"),
        .Tabela = U("PisoPoderConcedente"),
        .Juncoes = linhas({"LEFT JOIN TipoPiso ON TipoPiso.Id = PisoPoderConcedente.TipoPiso_Id"}),
        .FiltroPai = U("PisoPoderConcedente.PoderConcedente_Id = %1"),
        .Colunas = {C("PisoPoderConcedente.Id", ftInteger, 0, "Id").oculta(),
                    C("TipoPiso.Id", "TipoPiso_Id", ftString, 6, "Id"),
                    C("TipoPiso.Descricao", "TipoPiso_Descricao", ftString, 0, "Descrição")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        .Preenche = {"Id", "TipoPiso_Id", "TipoPiso_Descricao"},
    });
    // An id-and-description table needs no entry of its own: tabelaSimples builds it from the
    // search name, record, title, table, description column and its label. The last argument pairs
    // the registry's opener with its menu item, as in the entries written out in full.
    t.push_back(tabelaSimples("TipoPiso", R_<TTipoPiso>(), "Localizar tipo de piso", "TipoPiso", "Descricao",
                              "Descrição", cadastro("ExibirCadTabelaTipoPiso", "mnicdTipodePiso")));

    // The column is Descricao_Empresa but the record's field is Descricao, hence the pair in
    // Preenche. The entry is kept in a constant, not pushed directly, because the next one starts
    // as a copy of it.
    const TEntradaBusca tipoVeiculo{
        .Nome = U("TipoVeiculo"),
        .Registro = R_<TTipoVeiculo>(),
        .Titulo = U("Localizar tipo de veículo"),
        .Tabela = U("TipoVeiculo"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao_Empresa", ftString, 0, "Descrição"),
                    C("CategoriaZVD", ftString, 0, "Categoria ZVD")},
        .AbreEm = U("Descrição"),
        .Cadastro = cadastro("ExibirCadTipoVeiculo", "mnicdTipoVeiculos"),
        .Preenche = {"Id", {"Descricao", "Descricao_Empresa"}, "CategoriaZVD"},
    };
    t.push_back(tipoVeiculo);
    // The types not composed of other types.
    TEntradaBusca simples = tipoVeiculo;
    // The copy needs a name of its own, since TipoVeiculoSimples and TipoVeiculo pick their entry
    // by name. Title, columns, registry and the fields written stay those of TipoVeiculo.
    simples.Nome = U("TipoVeiculoSimples");
    // Inside the subquery the bare TipoVeiculo_Id is TipoVeiculoItem's column, while
    // TipoVeiculo.Id refers to the row of the outer search. A type with two rows in
    // TipoVeiculoItem is dropped; one with none stays.
    simples.Filtro = U("NOT EXISTS(SELECT * FROM TipoVeiculoItem WHERE TipoVeiculo_Id = TipoVeiculo.Id)");
    t.push_back(simples);
    // One row per prefix of the line: the regulator's prefix when there is one.
    t.push_back({
        .Nome = U("TipoVeiculoLinha"),
        .Registro = R_<TTipoVeiculoLinha>(),
        .Titulo = U("Localizar tipo de veículo"),
        .Tabela = U("PrefixoLinha"),
        .Juncoes =
            linhas({"JOIN Linha ON Linha.Id = PrefixoLinha.Linha_Id",
                    "JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id",
                    "JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id"}),
        .FiltroPai = U("Linha.Codigo = %1"),
        .PaiPorCodigo = true,
        .Colunas = {C("PrefixoLinha.Id", ftInteger).oculta(), C("TipoVeiculo.Id", "TipoVeiculo_Id", ftInteger, 6, "Id"),
                    C("TipoVeiculo.Descricao_Empresa", "TipoVeiculo_Descricao", ftString, 0, "Descrição"),
                    C("TipoVeiculo.CategoriaZVD", "TipoVeiculo_CategoriaZVD", ftString, 0, "Categoria ZVD"),
                    C("PrefixoLinha.Id", "Prefixo_Id", ftString).oculta(),
                    C("IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo)", "Prefixo_Descricao", ftString, 0,
                      "Prefixo")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id",
                     D("TipoVeiculo.Id"),
                     "Prefixo_Id",
                     D("TipoVeiculo.Descricao"),
                     D("TipoVeiculo.CategoriaZVD"),
                     {"Prefixo", "Prefixo_Descricao"}},
    });
    // The entry's name ends in "Bpe", while the record type and the table are written "BPe". The
    // method passes the same spelling as this Nome, so the two must be changed together.
    t.push_back({
        .Nome = U("TipoServicoBpe"),
        .Registro = R_<TTipoServicoBPe>(),
        .Titulo = U("Localizar tipo de serviço do BPe"),
        .Tabela = U("TipoServicoBPe"),
        .Colunas = {C("TipoServicoBPe.Id", ftInteger, 6), C("TipoServicoBPe.Codigo", ftString, 6, "Código"),
                    C("TipoServicoBPe.Descricao", ftString, 30, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Codigo", "Descricao"},
    });
    // Same shape as the BPe services but a separate table and record, so an id from one search
    // means nothing in the other.
    t.push_back({
        .Nome = U("TipoServicoANTT"),
        .Registro = R_<TTipoServicoANTT>(),
        .Titulo = U("Localizar tipo de serviço da ANTT"),
        .Tabela = U("TipoServicoANTT"),
        .Colunas = {C("TipoServicoANTT.Id", ftInteger, 6), C("TipoServicoANTT.Codigo", ftString, 6, "Código"),
                    C("TipoServicoANTT.Descricao", ftString, 35, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Codigo", "Descricao"},
    });

    // The vehicle registry opens from here when its menu item is enabled, even while hidden.
    const TEntradaBusca veiculo{
        .Nome = U("Veiculo"),
        .Registro = R_<TVeiculo>(),
        .Titulo = U("Localizar veículo"),
        .Tabela = U("Veiculo"),
        .Juncoes = linhas({"JOIN Pessoa ON Pessoa.Id = Veiculo.Pessoa_Id_Empresa LEFT JOIN PessoaEmpresa ON "
                           "PessoaEmpresa.Pessoa_Id = Pessoa.Id LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = "
                           "Veiculo.TipoVeiculo_Id"}),
        .Colunas = {C("Veiculo.Id", ftInteger, 6, "Id"), C("Veiculo.IDVIX", ftInteger, 6, "IDVIX"),
                    C("Veiculo.Codigo", ftInteger, 6, "Código"), C("Veiculo.Placa", ftString, 10, "Placa"),
                    C("Veiculo.AnoChassi", ftInteger, 10, "Ano chassi"),
                    C("Veiculo.Situacao", ftString, 15, "Situação"),
                    C("TipoVeiculo.Descricao_Empresa", "Tipo", ftString, 25, "Tipo"),
                    C("Pessoa.NomeUsual", "Empresa", ftString, 30, "Empresa"),
                    C("PessoaEmpresa.Codigo", "Empresa_Codigo", ftString, 10, "Código empresa").oculta(),
                    C("(SELECT COUNT(*) FROM VizoPoltronaItem  WHERE VizoPoltrona_Id = Veiculo.VizoPoltrona_Id)",
                      "Poltronas", ftInteger, 10, "Poltronas"),
                    C("Veiculo.Terceirizado", ftInteger, 6, "Terceirizado").oculta(),
                    C("TipoVeiculo.Descricao_Reduzida", ftString, 25, "Descrição"),
                    C("TipoVeiculo.CategoriaZVD", ftString, 10, "Categoria ZVD")},
        .AbreEm = U("Código"),
        .Comparacao = fcEqual,
        .Cadastro = soHabilitado(cadastro("ExibirCadVeiculo", "mniCadVeiculo")),
        .Preenche = {"Id",
                     "IDVIX",
                     "AnoChassi",
                     "Poltronas",
                     "Terceirizado",
                     "Codigo",
                     "Placa",
                     {"TipoVeiculo", "Tipo"},
                     {"Empresa_NomeUsual", "Empresa"},
                     "Descricao_Reduzida",
                     "CategoriaZVD",
                     "Empresa_Codigo"},
    };
    // Pessoa is an inner join, so a vehicle without an existing company person isn't listed; its
    // company code and type may be missing. Poltronas is counted by a subquery run for each
    // vehicle: with a layout of 46 items it gives 46, and with a NULL VizoPoltrona_Id it gives 0,
    // since no row equals NULL. Type and company name are written through pairs, as the record's
    // fields have longer names than the columns.
    t.push_back(veiculo);
    // The vehicles of one company, without the register-new button.
    TEntradaBusca daEmpresa = veiculo;
    daEmpresa.Nome = U("VeiculoEmpresa");
    // PessoaEmpresa is left-joined in the copied entry, but this condition is never true for a
    // NULL code, so vehicles whose company has no PessoaEmpresa row fall out of this search while
    // they still appear in Veiculo.
    daEmpresa.FiltroPai = U("PessoaEmpresa.Codigo = %1");
    // Makes %1 come from the call's Codigo; the company is passed as text by TBusca::Veiculo, not
    // as an id.
    daEmpresa.PaiPorCodigo = true;
    // The copy brought the registry along with everything else, so it has to be removed
    // explicitly.
    daEmpresa.Cadastro.reset();
    t.push_back(daEmpresa);
    // A plain search of one table. Both columns shown are written, so the caller has the
    // description without another query.
    t.push_back({
        .Nome = U("GrupoVeiculo"),
        .Registro = R_<TGrupoVeiculo>(),
        .Titulo = U("Localizar grupo de veículos"),
        .Tabela = U("GrupoVeiculo"),
        .Colunas = {C("GrupoVeiculo.Id", ftInteger, 8, "Id"), C("GrupoVeiculo.Descricao", ftString, 30, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The seats aren't stored in the table: the subquery counts the VizoPoltronaItem rows of each
    // layout, and gives 0 for a layout with none. The alias "Poltronas" is what Preenche reads, so
    // the expression can change but its name must stay.
    t.push_back({
        .Nome = U("VizoPoltrona"),
        .Registro = R_<TVizoPoltrona>(),
        .Titulo = U("Localizar vizo de poltronas"),
        .Tabela = U("VizoPoltrona"),
        .Colunas = {C("VizoPoltrona.Id", ftInteger, 6, "Id"), C("VizoPoltrona.Descricao", ftString, 40, "Descrição"),
                    C("(SELECT COUNT(*) FROM VizoPoltronaItem  WHERE VizoPoltrona_Id = VizoPoltrona.Id)", "Poltronas",
                      ftString, 10, "Poltronas")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Poltronas", "Descricao"},
    });
}

// Adds the searches of holidays, daylight-saving periods and seasonal periods. The holidays' join
// to UF is a left join, so a holiday tied to no state remains in the list with that column empty.
// The seasonal months go through mesAbreviado and need an explicit alias, being expressions.
void calendario(std::vector<TEntradaBusca>& t)
{
    // The holiday registry opens from here only when the user may open it from the menu too.
    t.push_back({
        .Nome = U("Feriado"),
        .Registro = R_<TFeriado>(),
        .Titulo = U("Localizar feriado"),
        .Tabela = U("Feriado"),
        .Juncoes = linhas({"LEFT JOIN UF ON UF.Id = Feriado.UF_Id"}),
        .Colunas = {C("Feriado.Id", ftInteger, 6, "Id"), C("Feriado.Descricao", ftString, 30, "Descrição"),
                    C("Feriado.Tipo", ftString, 10, "Tipo"), C("Feriado.Dia", ftInteger, 3, "Dia"),
                    C("Feriado.Mes", ftInteger, 3, "Mês"), C("Feriado.DataMovel", ftDate, 10, "Data"),
                    C("UF.Sigla", "UF", ftString, 3, "UF")},
        .AbreEm = U("Descrição"),
        .Cadastro = cadastro("ExibirCadFeriado", "mniCadFeriado"),
        .Preenche = {"Id"},
    });
    // Opens on the Id with fcEqual, unlike most description-based searches here, and writes back
    // the Id alone.
    t.push_back({
        .Nome = U("HorarioVerao"),
        .Registro = R_<THorarioVerao>(),
        .Titulo = U("Localizar horário de verão"),
        .Tabela = U("HorarioVerao"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao", ftString, 60, "Descrição")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        .Preenche = {"Id"},
    });
    // The caller's filter applies as in every other search (its callers pass none).
    t.push_back({
        .Nome = U("PeriodoSazonal"),
        .Registro = R_<TPeriodoSazonal>(),
        .Titulo = U("Localizar período sazonal"),
        .Tabela = U("PeriodoSazonal"),
        .Colunas = {C("PeriodoSazonal.Id", ftInteger, 6, "Id"),
                    C("PeriodoSazonal.Descricao", ftString, 30, "Descrição"),
                    C("PeriodoSazonal.DiaInicial", ftInteger, 8, "Dia inicial"),
                    C(mesAbreviado("PeriodoSazonal.MesInicial"), "MesInicial", ftString, 8, "Mês inicial"),
                    C("PeriodoSazonal.DiaFinal", ftInteger, 8, "Dia final"),
                    C(mesAbreviado("PeriodoSazonal.MesFinal"), "MesFinal", ftString, 8, "Mês final"),
                    C("IF(PeriodoSazonal.Confirmado, \"Sim\", \"Não\")", "Confirmado", ftString, 5, "Confirmado?")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
}

// Adds the searches of schedules, connections, trip stops and trip links. The schedule entry is
// the base of three searches that share joins, columns and dialog and differ only in name and
// parent filter. The base already restricts to confirmed schedules, and its variants keep that
// condition beside their own.
void horariosEViagens(std::vector<TEntradaBusca>& t)
{
    // The confirmed schedules by departure time, offered through the row-choice dialog.
    const TEntradaBusca horario{
        .Nome = U("Horario"),
        .Registro = R_<THorario>(),
        .Titulo = U("Localizar horário"),
        .Tabela = U("Horario"),
        .Juncoes = linhas({"JOIN Linha ON Linha.Id = Horario.Linha_Id",
                           "JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id",
                           "JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id",
                           "JOIN TipoVeiculo ON TipoVeiculo.Id = Horario.TipoVeiculo_Id",
                           "LEFT JOIN VizoPoltrona ON VizoPoltrona.Id = Horario.VizoPoltrona_Id",
                           "JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia"}),
        .Filtro = U("Horario.Confirmado"),
        .Ordem = U("Horario.HoraSaida"),
        .Colunas = {C("Horario.Id", ftInteger).oculta(), C("Linha.Id", "Linha_Id", ftInteger).oculta(),
                    C("Linha.Codigo", "Linha_Codigo", ftString, 6, "Linha"),
                    C("CONCAT(OrigemLinha.Nome, \" x \", DestinoLinha.Nome)", "Linha_Descricao", ftString).oculta(),
                    C("Horario.HoraSaida", ftTime, 10, "Hora da saída"), C("Horario.Sentido", ftString, 10, "Sentido"),
                    C("Func_HorarioDescricao(Horario.Id)", "Descricao", ftString).oculta(),
                    C("TipoVeiculo_Id", ftInteger).oculta(),
                    C("TipoVeiculo.Descricao_Empresa", "TipoVeiculo_Descricao", ftString, 35, "Tipo de veículo"),
                    C("TipoVeiculo.CategoriaZVD", "TipoVeiculo_CategoriaZVD", ftString).oculta(),
                    C("Horario.Intermediario", ftInteger).oculta(),
                    C("VizoPoltrona.Id", "VizoPoltrona_Id", ftInteger).oculta(),
                    C("VizoPoltrona.Descricao", "VizoPoltrona_Descricao", ftString).oculta(),
                    C("(SELECT COUNT(*) FROM VizoPoltronaItem    WHERE VizoPoltrona_Id = VizoPoltrona.Id)",
                      "VizoPoltrona_Poltronas", ftInteger)
                        .oculta(),
                    C("SeccRef.Id", "SeccRef_Id", ftInteger).oculta(),
                    C("SeccRef.Codigo", "SeccRef_Codigo", ftString).oculta(),
                    C("SeccRef.Nome", "SeccRef_Nome", ftString).oculta()},
        .AbreEm = U("Linha"),
        .Largura = 450,
        .Altura = 400,
        // DataSaida is not written.
        .Preenche = {"Id", "HoraSaida", "Sentido", "Descricao", D("Linha.Id"), D("Linha.Codigo"), D("Linha.Descricao"),
                     D("TipoVeiculo.Id"), D("TipoVeiculo.Descricao"), D("TipoVeiculo.CategoriaZVD"), "Intermediario",
                     D("VizoPoltrona.Id"), D("VizoPoltrona.Descricao"), D("VizoPoltrona.Poltronas"), D("SeccRef.Id"),
                     D("SeccRef.Codigo"), D("SeccRef.Nome")},
        // The departure shown "hh:nn", empty when there is none.
        .JanelaPropria = EscolhaEmLista(U("Selecione um horário e clique em Ok para confirmar"),
                                        [](DataSet& ds) {
                                            // The handler is bound to the object GetEvento()
                                            // returns by its address, so that object must outlive
                                            // the dataset. The name must be that of the HoraSaida
                                            // column above. Only the text displayed is changed
                                            // here; the field keeps its time value, which Preenche
                                            // writes to the record.
                                            ds.FieldByName(U("HoraSaida")).OnGetText =
                                                std::bind_front(&TEvento::HoraGetText, &GetEvento());
                                        }),
    };
    // Only the seat layout is left-joined: a schedule without one is listed with empty layout
    // fields and a count of 0 seats, while one without line, line ends, vehicle type or reference
    // section is left out. Most columns are hidden, as the user sees just line, time, direction
    // and vehicle type, but each must remain because Preenche copies it into the embedded records.
    t.push_back(horario);
    TEntradaBusca daLinha = horario;
    daLinha.Nome = U("HorarioLinha");
    // The id compared is the line's, taken from the call's Id as PaiPorCodigo is still unset at
    // this point.
    daLinha.FiltroPai = U("Linha.Id = %1");
    t.push_back(daLinha);
    // The same variable now becomes the search by code. The entry pushed just above is a separate
    // copy and keeps its id filter. Name, filter and PaiPorCodigo must all be changed before the
    // next push, or the code would be sought where an id is expected.
    daLinha.Nome = U("HorarioLinhaCodigo");
    daLinha.FiltroPai = U("Linha.Codigo = %1");
    daLinha.PaiPorCodigo = true;
    t.push_back(daLinha);

    // A connection's departure, times and stretch are those of its first and last stretches.
    t.push_back({
        .Nome = U("HorarioConexao"),
        .Registro = R_<THorarioConexao>(),
        .Titulo = U("Localizar conexão"),
        .Tabela = U("HorarioConexao"),
        .Colunas = {C("HorarioConexao.Id", ftInteger, 6, "Id"),
                    C(conexaosql::PrimeiroTrecho(U("Viagem.DataSaida")), "DataSaida", ftDate, 10, "Data saída"),
                    C(conexaosql::PrimeiroTrecho(U("Viagem.HoraSaida")), "HoraSaida", ftTime, 10, "Hora saída")
                        .formato(U("hh:nn")),
                    C(conexaosql::Trecho(), "Trecho", ftString, 45, "Trecho"),
                    C("IF(HorarioConexao.Matriz, \"Sim\", \"Não\")", "Matriz", ftString, 5, "Matriz?"),
                    C("IF(HorarioConexao.Confirmado, \"Sim\", \"Não\")", "Confirmado", ftString, 5, "Confirmado?")},
        .AbreEm = U("Id"),
        .Conexao = TConexaoBusca::Escrita,
        .Preenche = {"Id", "DataSaida", "HoraSaida", {"Descricao", "Trecho"}},
    });
    // The stop's section is two steps away: the trip item points to a row of ComplementoRota, and
    // that row to Seccionamento. Both joins are inner, so an item without either is not listed.
    // The columns use the short prefix Secc_, which D wouldn't derive from "Seccionamento.Id", so
    // the pairs are spelled out. No Ordem is set, so nothing here fixes the order of the stops.
    t.push_back({
        .Nome = U("ViagemItem"),
        .Registro = R_<TViagemItem>(),
        .Titulo = U("Localizar seccionamento"),
        .Tabela = U("ViagemItem"),
        .Juncoes =
            linhas({"JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id JOIN Seccionamento "
                    "ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"}),
        .FiltroPai = U("ViagemItem.Viagem_Id = %1"),
        .Colunas = {C("ViagemItem.Id", ftInteger).oculta(), C("Seccionamento.Id", "Secc_Id", ftInteger).oculta(),
                    C("Seccionamento.Codigo", "Secc_Codigo", ftString, 8, "Código"),
                    C("Seccionamento.Nome", "Secc_Nome", ftString, 40, "Nome")},
        .AbreEm = U("Código"),
        .Preenche = {"Id",
                     {"Seccionamento.Id", "Secc_Id"},
                     {"Seccionamento.Codigo", "Secc_Codigo"},
                     {"Seccionamento.Nome", "Secc_Nome"}},
    });
    // Each link names two trips, so Viagem, Horario and Linha are joined twice, once under aliases
    // for the main trip and once for the linked one. All are left joins: a link stays in the list
    // even if a trip, its schedule or its line isn't found, with the line's code empty. Confirmado
    // shows "SIM" for the value 1 and "NÃO" for anything else, NULL included. Only the link's Id
    // is written back.
    t.push_back({
        .Nome = U("VinculoHorarioEmX"),
        .Registro = R_<TVinculoHorarioEmX>(),
        .Titulo = U("Localizar vínculo entre viagens"),
        .Tabela = U("ViagemVinculo"),
        .Juncoes =
            linhas({"LEFT JOIN Usuarios ON Usuarios.IdUser = ViagemVinculo.Usuario_Id",
                    "LEFT JOIN Viagem AS ViagemPrincipal ON ViagemPrincipal.Id = ViagemVinculo.Viagem_Id_Principal",
                    "LEFT JOIN Horario AS HorarioViagemPrincipal ON HorarioViagemPrincipal.Id = "
                    "ViagemPrincipal.Horario_Id",
                    "LEFT JOIN Linha AS LinhaViagemPrincipal ON LinhaViagemPrincipal.Id = "
                    "HorarioViagemPrincipal.Linha_Id",
                    "LEFT JOIN Viagem AS ViagemVinculada ON ViagemVinculada.Id = ViagemVinculo.Viagem_Id_Vinculada",
                    "LEFT JOIN Horario AS HorarioViagemVinculo ON HorarioViagemVinculo.Id = "
                    "ViagemVinculada.Horario_Id",
                    "LEFT JOIN Linha AS LinhaViagemVinculo ON LinhaViagemVinculo.Id = HorarioViagemVinculo.Linha_Id"}),
        .Colunas = {C("ViagemVinculo.Id", ftInteger, 6, "Id"),
                    C("ViagemVinculo.DataHoraRegistro", "DataRegistro", ftDateTime, 0, "Data registro"),
                    C("IF(ViagemVinculo.Confirmado = \"1\", \"SIM\", \"NÃO\")", "Confirmado", ftString, 3,
                      "Confirmado"),
                    C("ViagemVinculo.Viagem_Id_Principal", "ViagemPrincipal_Id", ftInteger, 8, "ViagemPrincipal_Id"),
                    C("LinhaViagemPrincipal.Codigo", "ViagemPrincipal_Linha", ftString, 5, "ViagemPrincipal_Linha"),
                    C("ViagemVinculo.Viagem_Id_Vinculada", "ViagemVinculada_Id", ftInteger, 8, "ViagemVinculada_Id"),
                    C("LinhaViagemVinculo.Codigo", "ViagemVinculada_Linha", ftString, 5, "ViagemVinculada_Linha")},
        .AbreEm = U("Id"),
        .Preenche = {"Id"},
    });
}

// Adds the searches of reasons. The transfer reasons are limited to active ones by a fixed Filtro,
// which MotivoBaldeacao can lift for a call; their groups and the reasons for vehicles in transit
// have no such limit.
void motivos(std::vector<TEntradaBusca>& t)
{
    // Filtro holds the default condition and Variar the one exception to it, so a caller that
    // passes no option gets the active reasons.
    t.push_back({
        .Nome = U("MotivoBaldeacao"),
        .Registro = R_<TMotivoBaldeacao>(),
        .Titulo = U("Localizar motivo baldeação"),
        .Tabela = U("MotivoBaldeacao"),
        .Filtro = U("Ativo = 1"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao", ftString, 50, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
        // The inactive reasons too when the caller asks for them.
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca& c) {
                // Opcao carries the MostrarInativo argument of TBusca::MotivoBaldeacao. The whole
                // Filtro is cleared, so a further fixed condition added to this entry would be
                // lifted along with the active one.
                if (c.Opcao)
                    e.Filtro.clear();
            },
    });
    // Fills the same record type as the reasons but from another table. The Id it returns belongs
    // to GrupoMotivoBaldeacao, so a record filled here must not be used as if it held a reason.
    t.push_back({
        .Nome = U("GrupoMotivoBaldeacao"),
        .Registro = R_<TMotivoBaldeacao>(),
        .Titulo = U("Localizar grupo de motivo baldeação"),
        .Tabela = U("GrupoMotivoBaldeacao"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao", ftString, 50, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The classifications of the reason the caller put in the record, under an active reason.
    t.push_back({
        .Nome = U("MotivoBaldeacaoSubTipo"),
        .Registro = R_<TMotivoBaldeacaoSubTipo>(),
        .Titulo = U("Localizar classificação técnica para o motivo baldeação"),
        .Tabela = U("MotivoBaldeacaoSubTipo"),
        .Juncoes = linhas({"JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id"}),
        .Filtro = U("MotivoBaldeacao.Ativo = 1"),
        .FiltroPai = U("MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id = %1"),
        .Colunas = {C("MotivoBaldeacaoSubTipo.Id", ftInteger, 6, "Id"),
                    C("MotivoBaldeacaoSubTipo.Descricao", ftString, 35, "Descrição"),
                    C("MotivoBaldeacao.Descricao", "MotivoBaldeacao_Descricao", ftString, 20, "Motivo")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The Descricao column is given no label, so AbreEm uses the field's own name, without the
    // accents the labelled columns have.
    t.push_back({
        .Nome = U("CarroTransitoMotivo"),
        .Registro = R_<TCarroTransitoMotivo>(),
        .Titulo = U("Localizar motivo de atraso para carro em trânsito"),
        .Tabela = U("CarroTransitoMotivo"),
        .Colunas = {C("Id", ftInteger, 7, "Código"), C("Descricao", ftString)},
        .AbreEm = U("Descricao"),
        .Preenche = {"Id", "Descricao"},
    });
}

} // namespace

// Appends this group of searches to the shared table and leaves what is already in it untouched.
// It must have run before a TBusca method below asks for one of these names. A new search needs
// both parts: an entry in one of the functions called here and a method that passes its Nome.
void EntradasBuscaRede(std::vector<TEntradaBusca>& t)
{
    secoesERede(t);
    poderesEVeiculos(t);
    calendario(t);
    horariosEViagens(t);
    motivos(t);
}

// ---- The catalogue's methods

bool TBusca::GrupoSeccionamento(TGrupoSeccionamento& Dados)
{
    // The pattern of the methods that follow: the record goes by reference to Buscar, the name
    // picks the entry, and the braces set just the call options that differ from their defaults.
    // The record's type must be the one the entry gives to R_, because the entry's Preenche names
    // that type's fields.
    return Buscar(Dados, QStringLiteral("GrupoSeccionamento"));
}

bool TBusca::SeccionamentoPDV(TSeccionamentoPDV& Dados, const QString& Seccionamento)
{
    // An empty Seccionamento is a valid argument: the entry's Variar then removes the parent
    // filter and every terminal with a section is offered.
    return Buscar(Dados, QStringLiteral("SeccionamentoPDV"), {.Codigo = Seccionamento});
}

bool TBusca::DeParaSeccionamentoTotalBus(TDeParaSeccionamentoTotalBus& Dados)
{
    return Buscar(Dados, QStringLiteral("DeParaSeccionamentoTotalBus"));
}

bool TBusca::CEEM(TCEEM& Dados)
{
    return Buscar(Dados, QStringLiteral("CEEM"));
}

bool TBusca::Meta(TMeta& Dados)
{
    // There is no Cad parameter here because the entry marks its registry as always offered.
    return Buscar(Dados, QStringLiteral("Meta"));
}

bool TBusca::Linha(TLinha& Dados, bool Cad)
{
    // Leaves Filtro at its default, so the list is bounded only by the entry's joins.
    return Buscar(Dados, QStringLiteral("Linha"), {.Cad = Cad});
}

bool TBusca::Linha(TLinha& Dados, bool Cad, const QString& Filtro)
{
    // Filtro is SQL added to the entry's query, so it must use the aliases of that entry: Origem
    // and Destino for the line's ends, Empresa for the company.
    return Buscar(Dados, QStringLiteral("Linha"), {.Cad = Cad, .Filtro = Filtro});
}

bool TBusca::GrupoLinha(TGrupoLinha& Dados)
{
    return Buscar(Dados, QStringLiteral("GrupoLinha"));
}

bool TBusca::Rota(TRota& Dados)
{
    return Buscar(Dados, QStringLiteral("Rota"));
}

bool TBusca::ComplementoRota(TComplementoRota& Dados, int Rota_Id)
{
    // Rota_Id takes the place of %1 in the entry's FiltroPai. It is the route's id, as
    // TBusca::Rota leaves it in its record.
    return Buscar(Dados, QStringLiteral("ComplementoRota"), {.Id = Rota_Id});
}

bool TBusca::LinhaRecurso(TLinhaRecurso& Dados)
{
    return Buscar(Dados, QStringLiteral("LinhaRecurso"));
}

bool TBusca::PoderConcedente(TPoderConcedente& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("PoderConcedente"), {.Cad = Cad});
}

bool TBusca::VeiculoPoderConcedente(TVeiculoPoderConcedente& Dados, int PoderConcedente_Id)
{
    // PoderConcedente_Id is the authority, not the link: the link's id is what comes back in
    // Dados.Id.
    return Buscar(Dados, QStringLiteral("VeiculoPoderConcedente"), {.Id = PoderConcedente_Id});
}

bool TBusca::PisoPoderConcedente(TPisoPoderConcedente& Dados, int PoderConcedente_Id)
{
    return Buscar(Dados, QStringLiteral("PisoPoderConcedente"), {.Id = PoderConcedente_Id});
}

bool TBusca::TipoPiso(TTipoPiso& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("TipoPiso"), {.Cad = Cad});
}

bool TBusca::TipoVeiculo(TTipoVeiculo& Dados, bool Cad)
{
    // Forwards to the overload below with a null filter, so both calls share one path to the
    // entry.
    return TipoVeiculo(Dados, Cad, QString());
}

bool TBusca::TipoVeiculo(TTipoVeiculo& Dados, bool Cad, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("TipoVeiculo"), {.Cad = Cad, .Filtro = Filtro});
}

bool TBusca::TipoVeiculoSimples(TTipoVeiculo& Dados, bool Cad)
{
    // Cad works as in TipoVeiculo, since the entry was copied together with its registry.
    return Buscar(Dados, QStringLiteral("TipoVeiculoSimples"), {.Cad = Cad});
}

bool TBusca::TipoVeiculoLinha(TTipoVeiculoLinha& Dados, const QString& Linha_Codigo)
{
    // The rows are prefixes, not types, so a type with two prefixes on the line is listed twice
    // and the choice also settles the prefix. The text shown is PrefixoANTT, or Prefixo when that
    // is NULL; an empty PrefixoANTT isn't NULL and is shown as empty. Dados.Id and Prefixo_Id both
    // come from PrefixoLinha.Id.
    return Buscar(Dados, QStringLiteral("TipoVeiculoLinha"), {.Codigo = Linha_Codigo});
}

bool TBusca::TipoServicoBpe(TTipoServicoBPe& Dados)
{
    return Buscar(Dados, QStringLiteral("TipoServicoBpe"));
}

bool TBusca::TipoServicoANTT(TTipoServicoANTT& Dados)
{
    return Buscar(Dados, QStringLiteral("TipoServicoANTT"));
}

bool TBusca::Veiculo(TVeiculo& Dados, const QString& Filtro, bool Cad)
{
    // Cad offers the registry only under the entry's own condition, that its menu item is enabled.
    // Filtro can name Veiculo, Pessoa, PessoaEmpresa and TipoVeiculo, the tables the entry joins.
    return Buscar(Dados, QStringLiteral("Veiculo"), {.Cad = Cad, .Filtro = Filtro});
}

bool TBusca::Veiculo(TVeiculo& Dados, const QString& Empresa_Codigo)
{
    // The string here is a company code, while in the overload above it is an SQL condition. What
    // separates the two is the Cad argument, so dropping it from a call changes the meaning of the
    // text passed.
    return Buscar(Dados, QStringLiteral("VeiculoEmpresa"), {.Codigo = Empresa_Codigo});
}

bool TBusca::GrupoVeiculo(TGrupoVeiculo& Dados)
{
    return Buscar(Dados, QStringLiteral("GrupoVeiculo"));
}

bool TBusca::VizoPoltrona(TVizoPoltrona& Dados)
{
    return Buscar(Dados, QStringLiteral("VizoPoltrona"));
}

bool TBusca::PracaPedagio(TPracaPedagio& Dados, const QString& Filtro)
{
    // The entry has a single table and no condition of its own, so inactive toll plazas appear
    // unless Filtro excludes them.
    return Buscar(Dados, QStringLiteral("PracaPedagio"), {.Filtro = Filtro});
}

bool TBusca::Feriado(TFeriado& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Feriado"), {.Cad = Cad});
}

bool TBusca::HorarioVerao(THorarioVerao& Dados)
{
    return Buscar(Dados, QStringLiteral("HorarioVerao"));
}

bool TBusca::PeriodoSazonal(TPeriodoSazonal& Dados, const QString& Filtro)
{
    // The month columns shown are texts, so a condition on months must use the stored numbers, as
    // in PeriodoSazonal.MesInicial = 2, and not "FEV".
    return Buscar(Dados, QStringLiteral("PeriodoSazonal"), {.Filtro = Filtro});
}

bool TBusca::Horario(THorario& Dados, const QString& Filtro)
{
    // Filtro comes on top of the entry's Horario.Confirmado, so an unconfirmed schedule can't be
    // reached through it. The line's ends are named OrigemLinha and DestinoLinha, and the
    // reference section SeccRef.
    return Buscar(Dados, QStringLiteral("Horario"), {.Filtro = Filtro});
}

bool TBusca::HorarioLinha(THorario& Dados, int Linha_Id)
{
    // The argument's type chooses the overload: an int is taken as the line's id, a QString as its
    // code. A numeric code must therefore be passed as text, or it would be matched against
    // Linha.Id.
    return Buscar(Dados, QStringLiteral("HorarioLinha"), {.Id = Linha_Id});
}

bool TBusca::HorarioLinha(THorario& Dados, const QString& Linha_Codigo)
{
    // Uses an entry of its own, HorarioLinhaCodigo, because the two parent filters compare
    // different columns.
    return Buscar(Dados, QStringLiteral("HorarioLinhaCodigo"), {.Codigo = Linha_Codigo});
}

bool TBusca::HorarioConexao(THorarioConexao& Dados, const QString& Filtro)
{
    // Date, time and stretch are computed columns, not fields of HorarioConexao, so in Filtro only
    // the table's own fields can be named directly. The stretch's text is written to the record's
    // Descricao.
    return Buscar(Dados, QStringLiteral("HorarioConexao"), {.Filtro = Filtro});
}

bool TBusca::ViagemItem(TViagemItem& Dados, int Viagem_Id)
{
    // Viagem_Id limits the list to one trip; the record gets the item's id and the section in its
    // embedded Seccionamento.
    return Buscar(Dados, QStringLiteral("ViagemItem"), {.Id = Viagem_Id});
}

bool TBusca::VinculoHorarioEmX(int& Id)
{
    // The search works on records, so the bare id is wrapped in one for the call. It starts with
    // the caller's id and not with zero, so Buscar sees the current value.
    TVinculoHorarioEmX v{.Id = Id};
    // On failure the method leaves before Id is assigned, so the caller's value stays as it was,
    // whatever happened to the local record.
    if (!Buscar(v, QStringLiteral("VinculoHorarioEmX")))
        return false;
    Id = v.Id;
    return true;
}

bool TBusca::MotivoBaldeacao(TMotivoBaldeacao& Dados, bool MostrarInativo)
{
    // MostrarInativo true lists active and inactive reasons together; it doesn't list the inactive
    // ones alone.
    return Buscar(Dados, QStringLiteral("MotivoBaldeacao"), {.Opcao = MostrarInativo});
}

bool TBusca::GrupoMotivoBaldeacao(TMotivoBaldeacao& Dados)
{
    return Buscar(Dados, QStringLiteral("GrupoMotivoBaldeacao"));
}

bool TBusca::MotivoBaldeacaoSubTipo(TMotivoBaldeacaoSubTipo& Dados)
{
    // Dados is input as well as output: MotivoBaldeacao_Id must be set before the call, as it
    // becomes the parent in the filter. Preenche writes just Id and Descricao, so the reason's id
    // isn't among the fields filled. If that reason is inactive the list is empty, because the
    // entry's fixed filter requires an active one.
    return Buscar(Dados, QStringLiteral("MotivoBaldeacaoSubTipo"), {.Id = Dados.MotivoBaldeacao_Id});
}

bool TBusca::CarroTransitoMotivo(TCarroTransitoMotivo& Dados)
{
    return Buscar(Dados, QStringLiteral("CarroTransitoMotivo"));
}

bool TBusca::SistemaIntegrado(TSistemaIntegrado& Dados, bool Cad)
{
    // Cad decides whether the registry is offered; unlike Meta, the entry doesn't set
    // SempreOferecido.
    return Buscar(Dados, QStringLiteral("SistemaIntegrado"), {.Cad = Cad});
}
