// The searches of the fares, sales, tickets and fiscal documents: their entries of the search table and the
// catalogue's methods that run them.

#include "uBuscaTabelaComum.h"

#include "DBGrid.h"
#include "DataSet.h"
#include "Field.h"
#include "KyDBGrid.h"
#include "KyStrUtils.h"
#include "uEvento.h"

#include <QColor>
#include <QPainter>

#include <functional>

using namespace TabelaBusca;

namespace {

// The lines of a rule, as one text of their codes.
QString linhasDaRegra(const char* tabela, const char* chave, const char* regra)
{
    // The multi-argument arg() fills all three places in one pass: for Cashback the condition
    // becomes CashbackLinha.Cashback_Id = Cashback.Id. That last name belongs to the outer query,
    // so the text works only as a column of a search whose main table is the rule. A rule with no
    // lines gets NULL, since GROUP_CONCAT has nothing to join. In MySQL the text is also cut at
    // group_concat_max_len, so a rule with very many lines can show only the first of them.
    return U("(SELECT CAST(GROUP_CONCAT(Linha.Codigo)AS CHAR) FROM Linha   LEFT JOIN %1 ON %1.Linha_Id = Linha.Id   "
             "WHERE %1.%2 = %3.Id )")
        .arg(U(tabela), U(chave), U(regra));
}

// Whether the rule's current validity period (of its newest frequency group) holds today.
const char* const VigenciaAtiva = "IF((Vigencia.DataInicial <= CURRENT_DATE) AND (Vigencia.DataFinal IS NULL OR "
                                  "Vigencia.DataFinal >= CURRENT_DATE), \"Ativo\", \"Vencido\")";

// Appends the fare classes, the fare validity periods and the kinds of fare surcharge. Each
// entry's name is the key that the TBusca method further down hands to Buscar, so the two strings
// have to change together.
void regrasTarifarias(std::vector<TEntradaBusca>& t)
{
    // The columns are given as bare names, so C leaves their origin empty and they are selected as
    // they stand. That works here because the entry joins no other table; with a join, Id or
    // Descricao could become ambiguous. AbreEm repeats a column's label, not its name, so
    // relabelling the description column means changing both.
    t.push_back({
        .Nome = U("ClasseTarifaria"),
        .Registro = R_<TClasseTarifaria>(),
        .Titulo = U("Localizar classe tarifária"),
        .Tabela = U("ClasseTarifaria"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao", ftString, 0, "Descrição"),
                    C("PercentualLight", ftString, 8, "Light").formato(U("#,##0%")),
                    C("PercentualStandard", ftString, 8, "Standard").formato(U("#,##0%")),
                    C("PercentualPremium", ftString, 8, "Premium").formato(U("#,##0%")),
                    C("DataVigenciaInicial", ftDate, 12, "Vigência inicial"),
                    C("DataVigenciaFinal", ftDate, 12, "Vigência final")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "PercentualLight", "PercentualStandard", "PercentualPremium", "Descricao"},
    });
    // The left joins keep a validity period that has no granting authority, or whose authority has
    // no state; those columns are then empty. Two of the columns are both called Descricao or
    // Sigla in their own tables, so they are selected under names of their own. Temporario is
    // written without its table, so neither joined table may gain a column of that name. The
    // search opens on the Id and compares for equality, as suits a number typed whole.
    t.push_back({
        .Nome = U("VigenciaTarifa"),
        .Registro = R_<TVigenciaTarifa>(),
        .Titulo = U("Localizar vigência de tarifa"),
        .Tabela = U("VigenciaTarifa"),
        .Juncoes = linhas({"LEFT JOIN PoderConcedente ON PoderConcedente.Id = VigenciaTarifa.PoderConcedente_Id",
                           "LEFT JOIN UF ON UF.Id = PoderConcedente.UF_Id"}),
        .Colunas = {C("VigenciaTarifa.Id", ftInteger, 6, "Id"),
                    C("PoderConcedente.Descricao", "PoderConcedente", ftString, 0, "Poder concedente"),
                    C("UF.Sigla", "UF", ftString, 5, "UF"),
                    C("VigenciaTarifa.VigenciaTarifaData", "Data", ftDate, 0, "Data de vigência"),
                    C("IF(Temporario, \"Sim\", \"Não\")", "Temporario", ftString, 5, "Temporário?")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        .Preenche = {"Id"},
    });
    // tabelaSimples supplies the Id and description columns, opens on the description and fills
    // both fields. The last argument pairs the function that opens the registry with the menu item
    // it belongs to; without it the entry would carry no registry at all.
    t.push_back(tabelaSimples("TipoAdicionalTarifa", R_<TTipoAdicionalTarifa>(),
                              "Localizar tipo de adicional de tarifa", "TipoAdicionalTarifa", "Descricao", "Descrição",
                              cadastro("ExibirCadTipoAdicionalTarifa", "mnicdTipodeAdicionalTarifa")));
}

// Appends the rules that lower a price or give something back, and the records of their use.
// Several of them keep a history of situations in a side table, and the search shows the row with
// the highest Id of that history as the present situation.
void descontos(std::vector<TEntradaBusca>& t)
{
    // The validity comes from the newest frequency group: with groups stored under Ids 4 and 9,
    // the subselect takes the one of row 9. A discount without any group still appears, thanks to
    // the left joins. Its start date is then NULL, so the test in VigenciaAtiva gives NULL rather
    // than true, and IF answers "Vencido".
    t.push_back({
        .Nome = U("Desconto"),
        .Registro = R_<TDesconto>(),
        .Titulo = U("Localizar desconto"),
        .Tabela = U("Desconto"),
        .Juncoes =
            linhas({"LEFT JOIN Descontofrequencia ON Descontofrequencia.Desconto_ID = Desconto.Id LEFT JOIN "
                    "FrequenciaVigencia ON FrequenciaVigencia.Frequencia_ID = (SELECT "
                    "DescontoFrequencia.Frequencia_ID FROM DescontoFrequencia WHERE "
                    "descontofrequencia.Desconto_ID = Desconto.Id ORDER BY Id DESC LIMIT 1) LEFT JOIN Vigencia ON "
                    "Vigencia.Id = FrequenciaVigencia.Vigencia_Id"}),
        .Colunas = {C("Desconto.Id", ftInteger, 6, "Id"), C("Descricao", ftString, 30, "Descrição"),
                    C("Desconto.Tipo", ftString, 15, "Tipo de desconto"),
                    C("TipoTarifa", ftString, 15, "Tipo de tarifa"),
                    C("(SELECT DescontoSituacao.Situacao FROM DescontoSituacao  WHERE DescontoSituacao.Desconto_Id = "
                      "Desconto.Id  ORDER BY Id DESC LIMIT 1)",
                      "Situacao", ftString, 10, "Situação"),
                    C(VigenciaAtiva, "Vigencia", ftString, 7, "Vigência"),
                    C("(SELECT CAST(GROUP_CONCAT(Linha.Codigo)AS CHAR) FROM Linha   LEFT JOIN Descontolinha ON "
                      "Descontolinha.Linha_id = Linha.Id   WHERE Descontolinha.Desconto_ID = Desconto.Id )",
                      "Linhas", ftString, 90, "Linhas")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // Only the requesting agency is a left join. The others are inner joins, so an authorisation
    // is listed only when its ticket leads through the product to a company, a printed form, a
    // model and a series. Date and time are stored apart and put together by Timestamp, which
    // gives NULL when either part is NULL; an authorisation that was not cancelled therefore shows
    // an empty cancellation.
    t.push_back({
        .Nome = U("DescontoAutorizado"),
        .Registro = R_<TDescontoAutorizado>(),
        .Titulo = U("Localizar Desconto Autorizado"),
        .Tabela = U("DescontoAutorizado"),
        .Juncoes = linhas({"LEFT JOIN Seccionamento SeccSolicitante ON SeccSolicitante.Id = "
                           "DescontoAutorizado.Seccionamento_Id_Solicitante",
                           "JOIN ProdutoIndividual ON ProdutoIndividual.Id = DescontoAutorizado.ProdutoIndividual_Id",
                           "JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id",
                           "JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa",
                           "JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id",
                           "JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id",
                           "JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id"}),
        .Colunas = {C("DescontoAutorizado.Id", ftInteger, 6, "Id"),
                    C("SeccSolicitante.Codigo", "Agencia", ftString, 6, "Solicitante"),
                    C("SeccSolicitante.Nome", "Agencia_Descricao", ftString, 20, "Nome do Solicitante"),
                    C("PessoaEmpresa.Codigo", "Empresa", ftString, 5, "Empresa"),
                    C("ModeloImpresso.Codigo", "Modelo", ftString, 10, "Modelo"),
                    C("SerieImpresso.Codigo", "Serie", ftString, 5, "Série"),
                    C("ProdutoIndividual.Numero", "Bilhete", ftInteger, 8, "Bilhete"),
                    C("Timestamp(DescontoAutorizado.DataAutorizacao, DescontoAutorizado.HoraAutorizacao)", "Emissao",
                      ftDate, 18, "Autorizado em"),
                    C("Timestamp( DescontoAutorizado.DataCancelamento, DescontoAutorizado.HoraCancelamento)",
                      "DataCancelamento", ftDate, 18, "Cancelado em")},
        .AbreEm = U("Solicitante"),
        .Preenche = {"Id"},
    });
    // The codes are turned into words by the database, so the search works on the words. Issuer 2
    // reads "Internet"; a code outside 1 to 4 has no branch in the CASE and gives NULL. The kind
    // has no such gap: 1 reads "Manual" and whatever else is stored, NULL included, reads
    // "Automático".
    t.push_back({
        .Nome = U("CupomDesconto"),
        .Registro = R_<TCupomDesconto>(),
        .Titulo = U("Localizar cupom de desconto"),
        .Tabela = U("CupomDesconto"),
        .Colunas = {C("CupomDesconto.Id", ftInteger, 7, "Ident."),
                    C("CupomDesconto.DataHoraRegistro", ftDateTime, 20, "Data e hora de registro"),
                    C("CASE CupomDesconto.Emissor   WHEN 1 THEN \"Agência\"   WHEN 2 THEN \"Internet\"   WHEN 3 THEN "
                      "\"Aplicativo\"   WHEN 4 THEN \"Internet e aplicativo\" END",
                      "Emissor", ftString, 20, "Emissor"),
                    C("IF(CupomDesconto.Tipo = 1, \"Manual\", \"Automático\")", "Tipo", ftString, 20, "Tipo"),
                    C("CupomDesconto.Cupom", ftString, 20, "Cupom"),
                    C("CupomDesconto.DataVigenciaInicial", ftDate, 15, "Vigência inicial"),
                    C("CupomDesconto.DataVigenciaFinal", ftDate, 15, "Vigência final"),
                    C("IF(CupomDesconto.Confirmado = 1, \"Sim\", \"Não\")", "Confirmado", ftString, 15, "Confirmado?")},
        .AbreEm = U("Cupom"),
        .Preenche = {"Id"},
    });
    // Works like the discount, with the newest frequency group deciding the validity. Both ends of
    // the period count: one from 1 to 31 March is "Ativo" on the 31st and "Vencido" on 1 April,
    // while one with no final date stays active once begun. The text from linhasDaRegra is a
    // temporary; the pointer from qUtf8Printable holds until the end of the whole statement, and C
    // has copied it into a QString by then.
    t.push_back({
        .Nome = U("Cashback"),
        .Registro = R_<TCashback>(),
        .Titulo = U("Localizar cashback"),
        .Tabela = U("Cashback"),
        .Juncoes =
            linhas({"LEFT JOIN CashbackFrequenciaVenda ON CashbackFrequenciaVenda.Cashback_Id = Cashback.Id LEFT "
                    "JOIN FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = (SELECT Frequencia_Id FROM "
                    "CashbackFrequenciaVenda WHERE Cashback_Id = Cashback.Id ORDER BY Id DESC LIMIT 1) LEFT JOIN "
                    "Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id"}),
        .Colunas =
            {C("Cashback.Id", ftInteger, 6, "Id"), C("Descricao", ftString, 30, "Descrição"),
             C("Cashback.Tipo", ftString, 15, "Tipo"),
             C("(SELECT Situacao FROM CashbackSituacao  WHERE Cashback_Id = Cashback.Id  ORDER BY Id DESC LIMIT 1)",
               "Situacao", ftString, 10, "Situação"),
             C(VigenciaAtiva, "Vigencia", ftString, 7, "Vigência"),
             C(qUtf8Printable(linhasDaRegra("CashbackLinha", "Cashback_Id", "Cashback")), "Linhas", ftString, 90,
               "Linhas")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // The situation is read by a subselect tied to the outer row through Precificacao.Id. Inside
    // it the bare Id of the ORDER BY is that of PrecificacaoSituacao, so the latest situation
    // recorded wins. Because that subselect returns one value and the lines are gathered into one
    // text, each pricing rule stays on a single row without any join.
    t.push_back({
        .Nome = U("Precificacao"),
        .Registro = R_<TPrecificacao>(),
        .Titulo = U("Localizar precificação"),
        .Tabela = U("Precificacao"),
        .Colunas = {C("Precificacao.Id", ftInteger, 6, "Id"), C("Descricao", ftString, 30, "Descrição"),
                    C("(SELECT Situacao FROM PrecificacaoSituacao  WHERE Precificacao_Id = Precificacao.Id  ORDER BY "
                      "Id DESC LIMIT 1)",
                      "Situacao", ftString, 10, "Situação"),
                    C(qUtf8Printable(linhasDaRegra("PrecificacaoLinha", "Precificacao_Id", "Precificacao")), "Linhas",
                      ftString, 90, "Linhas")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // Confirmado is tested for truth rather than against 1, so a nonzero value reads "Sim" and
    // both 0 and NULL read "Não". The value carries a display format with two fixed decimals and
    // two optional ones: 1.5 shows two decimals and 1.2345 all four.
    t.push_back({
        .Nome = U("Fidelidade"),
        .Registro = R_<TFidelidade>(),
        .Titulo = U("Localizar fidelidade"),
        .Tabela = U("Fidelidade"),
        .Colunas = {C("Fidelidade.Id", ftInteger, 7, "Ident."), C("Fidelidade.Tipo", ftString, 18, "Tipo"),
                    C("Fidelidade.Descricao", ftString, 40, "Descrição"),
                    C("Fidelidade.Valor", ftString, 12, "Valor").formato(U("#,##0.00##")),
                    C("IF(Fidelidade.Confirmado, \"Sim\", \"Não\")", "Confirmado", ftString, 5, "Confirmado?"),
                    C(qUtf8Printable(linhasDaRegra("FidelidadeLinha", "Fidelidade_Id", "Fidelidade")), "Linhas",
                      ftString, 50, "Linhas")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // The record type is TRegrasPorDataVigencia, while the entry and the table are called
    // RegrasPorData; the method of that name uses the entry's name. Tipo is declared as text and
    // left-aligned although a number is stored, because what the user sees there is the name put
    // in its place below.
    t.push_back({
        .Nome = U("RegrasPorData"),
        .Registro = R_<TRegrasPorDataVigencia>(),
        .Titulo = U("Localizar regras por data"),
        .Tabela = U("RegrasPorData"),
        .Colunas = {C("RegrasPorData.Id", ftInteger, 7, "Código"),
                    C("RegrasPorData.DataRegistro", ftDate, 10, "Data registro"),
                    C("Tipo", ftString, 45, "Tipo").aEsquerda(),
                    C("RegrasPorData.Descricao", ftString, 20, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
        // The rule type is stored as its number and shown by its name.
        .Preparar =
            [](TKyZFindDlg& dlg) {
                // The field is found by the column's name, so renaming the Tipo column above means
                // changing this line as well. bind_front keeps the address of the object
                // GetEvento() returns, not a copy, so that object has to outlive the dialog's use
                // of the handler.
                dlg.FieldByName(U("Tipo")).OnGetText =
                    std::bind_front(&TEvento::RegrasPorVigenciaTipoGetText, &GetEvento());
            },
    });
}

// Appends payment forms, instalment plans, ticket kinds, emission settings, vouchers, sales and
// gateways. The entries that differ only in their table are built in a loop, and the two voucher
// searches share their joins and some columns through local constants, so a change to one of those
// constants reaches both searches.
void vendas(std::vector<TEntradaBusca>& t)
{
    // The remark is taken from the newest row of FormaPagamentoSituacao, not from the payment form
    // itself, so it changes whenever a new situation is recorded. A form with no situation yet has
    // a NULL remark and is still listed, since a subselect in a column cannot drop the row.
    t.push_back({
        .Nome = U("FormaPagamento"),
        .Registro = R_<TFormaPagamento>(),
        .Titulo = U("Localizar regras para forma de pagamento de vendas"),
        .Tabela = U("FormaPagamento"),
        .Colunas = {C("FormaPagamento.Id", ftInteger, 6, "Ident."),
                    C("FormaPagamento.Descricao", ftString, 45, "Descrição"),
                    C("FormaPagamento.Forma", ftString, 20, "Forma de pagamento"),
                    C("FormaPagamento.Tipo", ftString, 20, "Tipo"),
                    C("IF(FormaPagamento.Confirmado, \"Sim\", \"Não\")", "Confirmado", ftString, 5, "Confirmado?"),
                    C("(SELECT Obs FROM FormaPagamentoSituacao  WHERE FormaPagamento_Id = FormaPagamento.Id  ORDER BY "
                      "Id DESC LIMIT 1)",
                      "Obs", ftString, 20, "Observação")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id"},
    });
    // The validity dates are there for the user to tell plans apart; only the Id and the
    // description go back to the caller's record. A caller that needs the dates has to load them
    // by the Id, or the names have to be added to Preenche.
    t.push_back({
        .Nome = U("Parcelamento"),
        .Registro = R_<TParcelamento>(),
        .Titulo = U("Localizar parcelamento"),
        .Tabela = U("Parcelamento"),
        .Colunas = {C("Parcelamento.Id", ftInteger, 8, "Id"), C("Parcelamento.Descricao", ftString, 20, "Descrição"),
                    C("Parcelamento.VigenciaDataInicial", ftDate, 18, "Data inicial"),
                    C("Parcelamento.VigenciaDataFinal", ftDate, 18, "Data final")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The entry's name is spelt differently from its table and record type, and the method below
    // uses the same spelling; correcting one string alone would leave Buscar asking for a name the
    // table does not hold. The inner join lists an exception only when its agency exists. Code 012
    // and name Centro show as "012 - Centro", and Concat gives NULL if either part is NULL.
    t.push_back({
        .Nome = U("VendaParcelamentoExececao"),
        .Registro = R_<TVendaParcelamentoExcecao>(),
        .Titulo = U("Localizar exceção de venda parcelada"),
        .Tabela = U("VendaParcelamentoExcecao"),
        .Juncoes = linhas({"JOIN Seccionamento ON Seccionamento.Id = VendaParcelamentoExcecao.Seccionamento_Id"}),
        .Colunas = {C("VendaParcelamentoExcecao.Id", ftInteger, 8, "Id"),
                    C("VendaParcelamentoExcecao.DataHoraRegistro", ftDateTime, 20, "Data e hora de registro"),
                    C("VendaParcelamentoExcecao.DataExpiracao", ftDateTime, 20, "Data e hora de expiração"),
                    C("Concat(Seccionamento.Codigo,\" - \",Seccionamento.Nome)", "Seccionamento", ftString, 30,
                      "Agência"),
                    C("VendaParcelamentoExcecao.QtdMaxVendas", ftInteger, 6, "Quantidade máxima de vendas"),
                    C("VendaParcelamentoExcecao.QtdMaxParcelas", ftInteger, 6, "Quantidade máxima de parcelas"),
                    C("IF(VendaParcelamentoExcecao.Ativo, \"Sim\", \"Não\")", "Ativo", ftString, 6, "Ativa?")},
        .AbreEm = U("Data e hora de registro"),
        .Preenche = {"Id"},
    });
    // The entry is called VendaEmAberto and its table VendaAberto, so the name passed to Buscar
    // cannot be reused as a table name in a condition. It opens on the label "Ident.", which is
    // the Id column here.
    t.push_back({
        .Nome = U("VendaEmAberto"),
        .Registro = R_<TVendaEmAberto>(),
        .Titulo = U("Localizar Regra venda em aberto"),
        .Tabela = U("VendaAberto"),
        .Colunas = {C("VendaAberto.Id", ftInteger, 7, "Ident."), C("VendaAberto.Descricao", ftString, 40, "Descricao")},
        .AbreEm = U("Ident."),
        .Preenche = {"Id"},
    });
    // The pairs in Preenche give first the field of the record and then the column it is read
    // from: the column Codigo goes into TipoBilhete_Codigo. They are needed because C takes only
    // the part after the full stop as the column's name, so TipoBilhete.Codigo is selected as
    // plain Codigo. The inner join leaves out a configuration whose ticket type does not exist.
    t.push_back({
        .Nome = U("VendaBilhete"),
        .Registro = R_<TVendaBilhete>(),
        .Titulo = U("Localizar as configurações para a venda de bilhete"),
        .Tabela = U("VendaBilhete"),
        .Juncoes = linhas({"JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id"}),
        .Colunas = {C("VendaBilhete.Id", ftInteger, 6, "Id"), C("TipoBilhete.Codigo", ftString, 10, "Código"),
                    C("TipoBilhete.Descricao", ftString, 30, "Descrição"),
                    C("(SELECT VendaBilheteSituacao.Situacao FROM VendaBilheteSituacao  WHERE "
                      "VendaBilheteSituacao.VendaBilhete_Id = VendaBilhete.Id  ORDER BY VendaBilheteSituacao.Id DESC "
                      "LIMIT 1)",
                      "Situacao", ftString, 10, "Situação"),
                    C("IF(VendaBilhete.Confirmado, 'Sim', 'Não')", "Confirmado", ftString, 10, "Confirmado")},
        .AbreEm = U("Código"),
        .Preenche = {"Id", {"TipoBilhete_Codigo", "Codigo"}, {"TipoBilhete_Descricao", "Descricao"}},
    });
    // The fields of the record bear the same names as the columns, so plain names are enough in
    // Preenche, unlike in the ticket configuration above, where the same two columns go to
    // prefixed fields.
    t.push_back({
        .Nome = U("TipoBilhete"),
        .Registro = R_<TTipoBilhete>(),
        .Titulo = U("Localizar tipo de bilhete"),
        .Tabela = U("TipoBilhete"),
        .Colunas = {C("TipoBilhete.Id", ftInteger, 6, "Id"), C("TipoBilhete.Codigo", ftString, 10, "Código"),
                    C("TipoBilhete.Descricao", ftString, 30, "Descrição")},
        .AbreEm = U("Código"),
        .Preenche = {"Id", "Codigo", "Descricao"},
    });
    // The voucher and BP-e emission configurations: the same shape over their own tables.
    for (const auto& [nome, titulo, registro] :
         {std::tuple{"ConfigEmitirVoucher", "Localizar as configurações para a venda com emissão de voucher",
                     R_<TConfigEmitirVoucher>()},
          std::tuple{"ConfigEmitirBPe", "Localizar as configurações para a emissão de BPe", R_<TConfigEmitirBPe>()}}) {
        // One name serves as entry name, table and prefix of the situation table, so a further
        // configuration fits the loop only if its tables follow the pattern: ConfigEmitirVoucher
        // needs ConfigEmitirVoucherSituacao with a column ConfigEmitirVoucher_Id. The tuples must
        // also have identical types, or the braced list of the loop cannot be deduced.
        const QString n = U(nome);
        // arg() replaces every %1 in the text, so a single argument names the situation table, its
        // key and the outer table alike. The origins built here are temporaries, which is fine
        // because C copies each one into the column before the statement ends.
        t.push_back({
            .Nome = n,
            .Registro = registro,
            .Titulo = U(titulo),
            .Tabela = n,
            .Colunas = {C(qUtf8Printable(n + U(".Id")), ftInteger, 6, "Id"),
                        C(qUtf8Printable(n + U(".Descricao")), ftString, 30, "Descrição"),
                        C(qUtf8Printable(
                              U("(SELECT %1Situacao.Situacao FROM %1Situacao  WHERE %1Situacao.%1_Id = %1.Id  "
                                "ORDER BY %1Situacao.Id DESC LIMIT 1)")
                                  .arg(n)),
                          "Situacao", ftString, 10, "Situação"),
                        C(qUtf8Printable(U("IF(%1.Confirmado, 'Sim', 'Não')").arg(n)), "Confirmado", ftString, 10,
                          "Confirmado")},
            .AbreEm = U("Id"),
            .Preenche = {"Id"},
        });
    }

    // The literals stand side by side with no comma between them, so this is a list of one string
    // holding all the joins. The tele-sales search counts on that when it takes first(); split
    // into several elements, it would lose every join but the first. Agencies are left joins, but
    // the client is an inner join, so a voucher without a client is not listed.
    const QStringList juncoesAlp = linhas(
        {"LEFT JOIN Seccionamento AgenciaEmitente ON AgenciaEmitente.Id = Alp.Seccionamento_Id_AgenciaEmitente LEFT "
         "JOIN "
         "Seccionamento AgenciaDestino ON AgenciaDestino.Id = Alp.Seccionamento_Id_AgenciaDestino JOIN Pessoa ON "
         "Pessoa.Id = Alp.Pessoa_Id_Cliente"});
    // The flag is compared as text and has no ELSE branch: "1" reads "Sim", "0" reads "Não", and
    // another value, or NULL, leaves the column NULL instead of being counted as a "Não".
    const TColunaBusca informatizada = C("CASE Alp.Informatizada WHEN \"1\" THEN \"Sim\" WHEN \"0\" THEN \"Não\" END",
                                         "Informatizada", ftString, 10, "Informatizada");
    // The issuing and the destination agency both come from Seccionamento, and the client's name
    // is already selected as Nome. The prefixed names keep the three apart in the result.
    const TColunaBusca emitente = C("AgenciaEmitente.Nome", "AgenciaEmitente_Nome", ftString, 25, "Agência emitente");
    const TColunaBusca destino = C("AgenciaDestino.Nome", "AgenciaDestino_Nome", ftString, 25, "Agência destino");
    // Unlike the flag above, this one has just two outcomes: a NULL confirmation reads "Não", the
    // same as 0.
    const TColunaBusca confirmada = C("IF(Alp.Confirmada,\"Sim\", \"Não\")", "Confirmada", ftString, 5, "Confirmada?");
    // The agency vouchers never list the tele-sales, which have their own search.
    t.push_back({
        .Nome = U("AlpAgencia"),
        .Registro = R_<TAlpAgencia>(),
        .Titulo = U("Localizar Alp"),
        .Tabela = U("Alp"),
        .Juncoes = juncoesAlp,
        .Filtro = U("Alp.Tipo IN (\"Agência\", \"Internet\", \"Requisitada\", \"Remessa\") "),
        .Colunas = {C("Alp.Id", ftInteger, 10, "Id"), informatizada, C("Alp.Tipo", ftString, 11, "Tipo"),
                    C("Alp.Numero", ftString, 10, "Número"), C("Pessoa.Nome", ftString, 30, "Cliente"),
                    C("Alp.DataOperacao", ftDate, 10, "Operação"), emitente, destino, confirmada,
                    C("Alp.DataValidade", ftDate, 10, "Data validade")},
        .AbreEm = U("Número"),
        .Preenche = {"Id", "DataValidade"},
    });
    // first() holds the whole text of the shared joins, and the passenger's join is appended to it
    // after a space, without which the two would run together. The passenger is a second use of
    // Pessoa and so needs its own alias. The name written on the voucher comes first; only when it
    // is NULL does IFNULL take the name of the linked person. An empty name is not NULL and is
    // shown as it is.
    t.push_back({
        .Nome = U("AlpTeleVenda"),
        .Registro = R_<TAlpTeleVenda>(),
        .Titulo = U("Localizar televenda"),
        .Tabela = U("Alp"),
        .Juncoes = {juncoesAlp.first()
                    + U(" LEFT JOIN Pessoa AlpPassageiro ON AlpPassageiro.Id = Alp.Pessoa_Id_Destino")},
        .Filtro = U("Alp.Tipo = \"Televenda\""),
        .Colunas = {C("Alp.Id", ftInteger, 5, "Id"), C("Pessoa.Nome", ftString, 30, "Cliente"),
                    C("IFNULL(Alp.Pessoa_Nome_Destino, AlpPassageiro.Nome)", "Passageiro", ftString, 30, "Passageiro"),
                    C("Alp.Numero", ftString, 10, "Número"), C("Alp.DataOperacao", ftDate, 10, "Data operação"),
                    emitente, destino, informatizada, confirmada},
        .AbreEm = U("Cliente"),
        .Preenche = {"Id"},
    });
    // Pessoa is joined twice, as seller and as client, and the aliases keep them apart. The client
    // may be missing, but the issuing agency and the seller may not. PessoaFuncionario gives no
    // column, yet its inner join matters: it restricts the list to sales whose seller is
    // registered as an employee.
    t.push_back({
        .Nome = U("Venda"),
        .Registro = R_<TVenda>(),
        .Titulo = U("Localizar venda"),
        .Tabela = U("Venda"),
        .Juncoes = linhas({"JOIN Seccionamento AS AgenciaEmitente ON AgenciaEmitente.Id = Venda.Seccionamento_Id JOIN "
                           "Pessoa AS PessoaVendedor ON PessoaVendedor.Id = Venda.Pessoa_Id_Vendedor JOIN "
                           "PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = PessoaVendedor.Id LEFT JOIN Pessoa AS "
                           "PessoaCliente ON PessoaCliente.Id = Venda.Pessoa_Id_Cliente"}),
        .Colunas = {C("Venda.Id", ftInteger, 5, "Id"), C("Venda.DataOperacao", ftDate, 10, "Data operação"),
                    C("AgenciaEmitente.Nome", "AgenciaEmitente_Nome", ftString, 30, "Agencia"),
                    C("PessoaVendedor.Nome", "PessoaVendedor_Nome", ftString, 30, "Vendedor"),
                    C("PessoaCliente.Nome", "PessoaCliente_Nome", ftString, 30, "Cliente")},
        .AbreEm = U("Agencia"),
        .Preenche = {"Id"},
    });
    // Only the active road gateways of the online sales, the program's own type left out.
    t.push_back({
        .Nome = U("Gateway"),
        .Registro = R_<TGateway>(),
        .Titulo = U("Localizar gateway"),
        .Tabela = U("KyPassagem.Gateway"),
        .Filtro = U("Gateway.Category = ") + QuotedSQL(U("road")) + U(" AND Gateway.Type <> ") + QuotedSQL(U("qbx"))
                  + U(" AND Gateway.Active = 1"),
        .Colunas = {C("Gateway.Id", ftInteger, 6, "Id"), C("Gateway.Description", ftString, 35, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", {"Descricao", "Description"}},
    });
}

// Appends the kinds of courtesy and the courtesy authorisations. The second entry goes beyond
// plain data: it changes how the grid is drawn and turns a displayed word back into its stored
// code when the record is filled.
void cortesias(std::vector<TEntradaBusca>& t)
{
    // The entry is TipoCortesia while the table is CortesiaTipo. No registry is given, so the
    // optional stays empty and the search has none to open.
    t.push_back(tabelaSimples("TipoCortesia", R_<TCortesiaTipo>(), "Localizar tipo de cortesia", "CortesiaTipo",
                              "Descricao", "Descrição"));
    // The left joins keep an authorisation listed when its passenger, authoriser or an end of the
    // journey is missing. Passenger, origin and destination each have an Id, so each is selected
    // under its own prefix. Those Ids are hidden from the user but must stay among the columns,
    // because Preenche copies them to the record. The last two columns only test, with EXISTS,
    // whether a linked row is there, so several linked rows do not repeat the authorisation.
    t.push_back({
        .Nome = U("CortesiaAutorizacao"),
        .Registro = R_<TCortesiaAutorizacao>(),
        .Titulo = U("Localizar autorização de cortesia"),
        .Tabela = U("CortesiaAutorizacao"),
        .Juncoes =
            linhas({"LEFT JOIN Pessoa AS Passageiro ON Passageiro.Id = CortesiaAutorizacao.Passageiro_Id",
                    "LEFT JOIN PessoaFisica AS PassageiroFisica ON PassageiroFisica.Pessoa_Id = Passageiro.Id",
                    "LEFT JOIN Pessoa AS Autorizador ON Autorizador.Id = CortesiaAutorizacao.Autorizador_Id",
                    "LEFT JOIN PessoaFisica AS AutorizadorFisica ON AutorizadorFisica.Pessoa_Id = Autorizador.Id",
                    "LEFT JOIN Seccionamento AS Origem ON Origem.Id = CortesiaAutorizacao.Origem_Id",
                    "LEFT JOIN Seccionamento AS Destino ON Destino.Id = CortesiaAutorizacao.Destino_Id",
                    "LEFT JOIN Usuarios ON Usuarios.IdUser = CortesiaAutorizacao.Usuario_Id"}),
        .Colunas =
            {C("CortesiaAutorizacao.Id", ftInteger, 8, "Id"),
             C("CortesiaAutorizacao.DataHoraEmissao", ftDateTime, 30, "Data e hora da emissão"),
             C("(SELECT Descricao FROM CortesiaTipo WHERE CortesiaTipo.Id = CortesiaAutorizacao.CortesiaTipo_Id)",
               "Tipo", ftString, 30, "Tipo"),
             C("IF(CortesiaAutorizacao.Categoria = 0, \"Normal\",\"Leito\")", "Categoria", ftString, 15, "Categoria"),
             C("CortesiaAutorizacao.DataValidade", ftDate, 30, "Data de validade"),
             C("Passageiro.Id", "Passageiro_Id", ftInteger, 10, "Passageiro id").oculta(),
             C("PassageiroFisica.CPF", "Passageiro_CPF", ftString, 18, "Passageiro CPF"),
             C("PassageiroFisica.RG", "Passageiro_RG", ftString, 18, "Passageiro RG"),
             C("Passageiro.Nome", "Passageiro_Nome", ftString, 35, "Passageiro nome"),
             C("Origem.Id", "Origem_Id", ftInteger, 10, "Origem id").oculta(),
             C("Origem.Codigo", "Origem_Codigo", ftString, 10, "Origem código"),
             C("Origem.Nome", "Origem_Nome", ftString, 35, "Origem nome"),
             C("Destino.Id", "Destino_Id", ftInteger, 10, "Destino id").oculta(),
             C("Destino.Codigo", "Destino_Codigo", ftString, 10, "Destino código"),
             C("Destino.Nome", "Destino_Nome", ftString, 35, "Destino nome"),
             C("IF(EXISTS(SELECT Id FROM CortesiaAutorizacaoPassagem WHERE "
               "CortesiaAutorizacaoPassagem.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id) = 1, \"SIM\",\"NÃO\")",
               "Passagem", ftString, 10, "Tem pasagem?"),
             C("IF(EXISTS(SELECT Id FROM CortesiaAutorizacaoCancelada WHERE "
               "CortesiaAutorizacaoCancelada.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id) = 1, \"SIM\", \"NÃO\")",
               "Cancelada", ftString, 10, "Cancelada?")},
        .AbreEm = U("Tipo"),
        .Preenche = {"Id", "Origem_Id", "Origem_Codigo", "Origem_Nome", "Destino_Id", "Destino_Codigo", "Destino_Nome",
                     "Passageiro_Id", "Passageiro_CPF", "Passageiro_RG", "Passageiro_Nome", "Categoria"},
        // Expired authorisations stand out in red.
        .Preparar =
            [](TKyZFindDlg& dlg) {
                // The handler takes over the drawing of every cell of this dialog's grid, not just
                // those of the date column, which is why it ends by calling the default drawing
                // itself. The bound address is that of the shared TBusca, so the handler keeps no
                // state of the dialog.
                dlg.Grid()->OnDrawColumnCell =
                    std::bind_front(&TBusca::BuscaCortesiaAutorizacaoDrawColumnCell, &GetBusca());
            },
        // The category column reads "Normal" for a normal seat; anything else is the sleeper.
        .Converter =
            [](const QString& campo, const QString& texto) {
                // Fields other than Categoria go through untouched. The field name is compared
                // exactly, so it has to match the spelling in Preenche.
                if (campo != QLatin1String("Categoria"))
                    return texto;
                // This undoes the IF of the Categoria column: 0 is shown as "Normal" and comes
                // back as "0", 1 is shown as "Leito" and comes back as "1". A stored 2 would also
                // be shown as "Leito" and come back as "1". The word is compared literally, so
                // changing "Normal" in the SQL alone would turn every category into "1".
                return texto == QLatin1String("Normal") ? U("0") : U("1");
            },
    });
}

// Appends the refunds, ticket substitutions and passenger lists. Some tables belong to the
// connection's default database and others are prefixed with RoDaz; the two refund families have
// similar names but separate records and tables, so DevolucaoPassagem and DevolvePassagem are not
// interchangeable.
void devolucoes(std::vector<TEntradaBusca>& t)
{
    // Both joins are left joins, so a request is found even when it has no agency or client. The
    // client keeps the plain name Nome and the agency's is selected with a prefix, as otherwise
    // the result would hold two columns of the same name.
    t.push_back({
        .Nome = U("DevolucaoPassagem"),
        .Registro = R_<TDevolucaoPassagem>(),
        .Titulo = U("Localizar pedido de restituição"),
        .Tabela = U("DevolucaoPassagem"),
        .Juncoes = linhas({"LEFT JOIN Seccionamento AgenciaEmitente ON AgenciaEmitente.Id = "
                           "DevolucaoPassagem.Seccionamento_Id_AgenciaEmitente LEFT JOIN Pessoa ON Pessoa.Id = "
                           "DevolucaoPassagem.Pessoa_Id_Cliente"}),
        .Colunas = {C("DevolucaoPassagem.Id", ftInteger, 5, "Ident."),
                    C("DevolucaoPassagem.Numero", ftInteger, 10, "Número"),
                    C("DevolucaoPassagem.DataOperacao", ftDate, 10, "Data operação"),
                    C("Pessoa.Nome", ftString, 30, "Cliente"),
                    C("AgenciaEmitente.Nome", "AgenciaEmitente_Nome", ftString, 25, "Agência"),
                    C("DevolucaoPassagem.Situacao", ftString, 10, "Situação"),
                    C("IF(DevolucaoPassagem.Confirmada,\"Sim\", \"Não\")", "Confirmada", ftString, 5, "Confirmada?")},
        .AbreEm = U("Ident."),
        .Preenche = {"Id"},
    });
    // The agency's types; of one kind only when the caller's record names it (passed as the code).
    t.push_back({
        .Nome = U("DevolucaoPassagemTipo"),
        .Registro = R_<TDevolucaoPassagemTipo>(),
        .Titulo = U("Localizar tipo de devolução de passagem"),
        .Tabela = U("DevolucaoPassagemTipo"),
        .Filtro = U("Agencia = 1"),
        .Colunas = {C("Id", ftInteger, 6, "Id"), C("Descricao", ftString, 50, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
        .Variar =
            [](TEntradaBusca& e, const TChamadaBusca& c) {
                // The code is tested for being present before it is read, and an empty one counts
                // as no restriction. With a code X the condition becomes Agencia = 1 AND Tipo = X,
                // the value quoted by QuotedSQL. The text starts with AND, so it depends on the
                // entry having a fixed condition; were Filtro removed above, this would yield
                // broken SQL.
                if (c.Codigo && !c.Codigo->isEmpty())
                    e.Filtro += U(" AND Tipo = ") + QuotedSQL(*c.Codigo);
            },
    });
    // The legacy refunds of the user's work sections.
    t.push_back({
        .Nome = U("DevolvePassagem"),
        .Registro = R_<TDevolvePassagem>(),
        .Titulo = U("Localizar Devolução de Passagem"),
        .Tabela = U("RoDaz.DevolvePassagem"),
        .ColunaSetor = U("DevolvePassagem.Agencia_Id"),
        .SempreRestringir = true,
        .Colunas = {C("id", "Id", ftInteger, 6, "Id"), C("NomePassageiro", ftString, 40, "Nome do Passageiro"),
                    C("Endereco", ftString, 30, "Endereço"), C("Bairro", ftString, 20, "Bairro"),
                    C("Devolveu", ftDate, 10, "Emissão"),
                    C("IF(DevolvePassagem.Confirmado, \"Confirmado\", \"Pendente\")", "Situacao", ftString, 20,
                      "Situação")},
        .AbreEm = U("Nome do Passageiro"),
        .Preenche = {"Id"},
    });
    // The source column is spelt id and selected as Id, the spelling used by Preenche. There is no
    // condition on the kind here, so unlike DevolucaoPassagemTipo this search offers the whole
    // table.
    t.push_back({
        .Nome = U("DevolvePassagemTipo"),
        .Registro = R_<TDevolvePassagemTipo>(),
        .Titulo = U("Localizar tipo de devolução de passagem"),
        .Tabela = U("RoDaz.DevolvePassagemTipo"),
        .Colunas = {C("id", "Id", ftInteger, 6, "Id"), C("Descricao", ftString, 50, "Descrição")},
        .AbreEm = U("Descrição"),
        .Preenche = {"Id", "Descricao"},
    });
    // The columns of company, model and series, and the agency, are shown but cannot be searched
    // on; what remains is the Id, the sale date and the two ticket numbers. With equality as the
    // comparison, the number has to be typed in full. The record and the entry share the name
    // SubstPassagem, which the table does not.
    t.push_back({
        .Nome = U("SubstPassagem"),
        .Registro = R_<TSubstPassagem>(),
        .Titulo = U("Localizar substituição de passagem"),
        .Tabela = U("RoDaz.mzvda53"),
        .Colunas = {C("Id", ftInteger, 8, "Id"), C("Agencia", ftString, 6, "Agência").naoPesquisavel(),
                    C("Venda", ftString, 10, "Data venda"), C("Codigo", ftString, 6, "Empresa").naoPesquisavel(),
                    C("Modelo", ftString, 10, "Modelo").naoPesquisavel(),
                    C("Serie", ftString, 6, "Série").naoPesquisavel(), C("Bilhete", ftString, 10, "Bilhete"),
                    C("CodSub", ftString, 6, "Emp. sub.").naoPesquisavel(),
                    C("ModSub", ftString, 10, "Mod. sub.").naoPesquisavel(),
                    C("SerSub", ftString, 6, "Série sub.").naoPesquisavel(),
                    C("BilhSub", ftString, 10, "Bilhete sub.")},
        .AbreEm = U("Bilhete"),
        .Comparacao = fcEqual,
        .Largura = 680,
        .Preenche = {"Id"},
    });
    // The table is given together with the alias Lista, and from there on the columns and joins
    // must use the alias, since MySQL no longer accepts the table's own name. Seccionamento is
    // joined five times: for the two ends of the line, the agency and the two ends of this list.
    // The left joins keep a list whose line or agencies are not set.
    t.push_back({
        .Nome = U("ListaPasTmp"),
        .Registro = R_<TListaPasTmp>(),
        .Titulo = U("Localizar lista de passageiro"),
        .Tabela = U("ListaPasTmp Lista"),
        .Juncoes = linhas({"LEFT JOIN Linha ON Linha.Id = Lista.Linha_Id",
                           "LEFT JOIN Seccionamento OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id",
                           "LEFT JOIN Seccionamento DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id",
                           "LEFT JOIN Seccionamento Agencia ON Agencia.Id = Lista.Seccionamento_Id_Agencia",
                           "LEFT JOIN Seccionamento Origem ON Origem.Id = Lista.Seccionamento_Id_Origem",
                           "LEFT JOIN Seccionamento Destino ON Destino.Id = Lista.Seccionamento_Id_Destino"}),
        .Colunas = {C("Lista.Id", ftInteger, 8, "Id"), C("Linha.Codigo", "Linha", ftString, 6, "Linha"),
                    C("Agencia.Codigo", "Agencia", ftString, 6, "Agência"),
                    C("Origem.Codigo", "Origem", ftString, 6, "Origem"),
                    C("Destino.Codigo", "Destino", ftString, 6, "Destino"),
                    C("Lista.Categoria", ftString, 2, "Categoria"),
                    C("Lista.Horario", ftTime, 5, "Horario").formato(U("hh:nn")), C("Lista.Vizo", ftString, 4, "Vizo"),
                    C("Lista.Motorista", ftString, 20, "Motorista"), C("Lista.DataViagem", ftDate, 8, "Data viagem"),
                    C("Lista.Veiculo", ftString, 8, "Nº veículo"),
                    C("IF(Lista.Confirmado, 'Sim', 'Não')", "Confirmado", ftString, 3, "Confirmada")},
        .AbreEm = U("Id"),
        .Comparacao = fcEqual,
        .Preenche = {"Id"},
    });
}

// Appends the parcel cargoes, the packaging, and the settings and issuers of fiscal documents. Two
// local objects are adjusted before use, and since the table stores copies, a change made after
// the push_back would not reach the entry.
void encomendasEFiscais(std::vector<TEntradaBusca>& t)
{
    // The table carries its database, but the columns are written as Cargas.Id without it. This
    // matters for the short form of C, which splits at the first full stop: RoDaz.Cargas.Id would
    // give a column named "Cargas.Id".
    t.push_back({
        .Nome = U("CargaEncomenda"),
        .Registro = R_<TCargaEncomenda>(),
        .Titulo = U("Localizar carga"),
        .Tabela = U("RoDaz.Cargas"),
        .Colunas = {C("Cargas.Id", ftInteger, 6, "Id"), C("Cargas.VizoViagem", ftInteger, 20, "Vizo de viagem"),
                    C("Cargas.Veiculo", ftString, 20, "Veículo"), C("Cargas.DataSaida", ftDate, 10, "Data saída")},
        .AbreEm = U("Vizo de viagem"),
        .Preenche = {"Id"},
    });
    // Starts from the simple code table, which leaves the text column's width at 0, and is kept in
    // a variable so that the width can be set before the entry is added.
    TEntradaBusca embalagem = tabelaSimples("Embalagem", R_<TEmbalagem>(), "Localizar embalagem", "Embalagem",
                                            "Descricao", "Descrição", cadastro("ExibirCadEmbalagem", "mniEmbalagem"));
    // Index 1 is the description, as tabelaSimples puts the Id first. Should the order of columns
    // change there, this line would widen the wrong one.
    embalagem.Colunas[1].Largura = 30;
    t.push_back(embalagem);

    // Offered without Cad, under the person registry's menu item as the legal-person search.
    TCadastroBusca cadPessoa = cadastro("ExibirCadPessoa", "mniCadPessoa");
    // Has to be set before the entry below takes its copy of cadPessoa. It belongs to this local
    // object only, so other searches that name the same registry are not affected.
    cadPessoa.SempreOferecido = true;
    // The state is reached through the town, and with left joins a company without a town still
    // appears with an empty state. The Id column is given no label, so C leaves Rotulo empty. The
    // state is shown only and is not filled into the record, unlike the other columns.
    t.push_back({
        .Nome = U("BPeEmpresa"),
        .Registro = R_<TBPeEmpresa>(),
        .Titulo = U("BP-e Empresa"),
        .Tabela = U("BPeEmpresa"),
        .Juncoes = linhas({"LEFT JOIN Localidade ON Localidade.Id = BPeEmpresa.Localidade_Id",
                           "LEFT JOIN UF ON UF.Id = Localidade.UF_Id"}),
        .Colunas = {C("BPeEmpresa.id", "Id", ftInteger, 6), C("BPeEmpresa.Codigo", ftString, 6, "Código Empresa"),
                    C("BPeEmpresa.RazaoSocial", ftString, 30, "Razão social"),
                    C("BPeEmpresa.NomeFantasia", ftString, 30, "Nome fantasia"),
                    C("BPeEmpresa.CNPJ", ftString, 20, "CNPJ"), C("UF.Sigla", "UF", ftString, 10, "UF Sigla")},
        .AbreEm = U("Nome fantasia"),
        .Cadastro = cadPessoa,
        .Largura = 800,
        .Altura = 500,
        .Preenche = {"Id", "Codigo", "RazaoSocial", "NomeFantasia", "CNPJ"},
    });
    // The names and the CNPJ help the user choose, but only the Id is returned; the BP-e company
    // search, by contrast, fills those fields too.
    t.push_back({
        .Nome = U("NFSeEmpresa"),
        .Registro = R_<TNFSeEmpresa>(),
        .Titulo = U("Localizar empresa emissora NFS-e"),
        .Tabela = U("NFSeEmpresa"),
        .Colunas = {C("NFSeEmpresa.Id", ftInteger, 5, "Ident."), C("NFSeEmpresa.CNPJ", ftString, 18, "CNPJ"),
                    C("NFSeEmpresa.RazaoSocial", ftString, 35, "Razão social"),
                    C("NFSeEmpresa.NomeFantasia", ftString, 35, "Nome fantasia")},
        .AbreEm = U("Ident."),
        .Preenche = {"Id"},
    });
    // The configurations of the user's work sections (by the configuration's agency).
    t.push_back({
        .Nome = U("TicketEmbarque"),
        .Registro = R_<TTicketEmbarque>(),
        .Titulo = U("Localizar configuração de ticket de embarque"),
        .Tabela = U("TicketEmbarque"),
        .Juncoes =
            linhas({"JOIN Seccionamento ON Seccionamento.Id = TicketEmbarque.Seccionamento_Id JOIN Seccionamento "
                    "Embarque ON Embarque.Id = TicketEmbarque.Seccionamento_Id_Embarque"}),
        .ColunaSetor = U("Seccionamento.Id"),
        .SempreRestringir = true,
        .Colunas = {C("TicketEmbarque.Id", ftInteger, 8, "Id"),
                    C("TicketEmbarque.DataHoraRegistro", ftDateTime, 20, "Data e hora de registro").naoPesquisavel(),
                    C("Seccionamento.Nome", "Seccionamento", ftString, 30, "Agência"),
                    C("Embarque.Nome", "Embarque", ftString, 30, "Embarque em"),
                    C("IF(TicketEmbarque.TipoImpressao = 0, \"Código de barras\", \"QR Code\")", "TipoImpressao",
                      ftString, 20, "Tipo de impressão"),
                    C("IF(TicketEmbarque.TipoEntrada = 0, \"Numérico\", \"AlfaNumérico\")", "TipoEntrada", ftString, 20,
                      "Tipo de entrada"),
                    C("IF(TicketEmbarque.Confirmado, \"Sim\", \"Não\")", "Confirmado", ftString, 3, "Confirmado?")
                        .naoPesquisavel()},
        .AbreEm = U("Id"),
        .Preenche = {"Id"},
    });
    // The line is matched by its code, not by an Id, so a parameter whose code is unknown is still
    // listed, and a code held by two lines would show it twice. The description is CONCAT of both
    // ends of the line and is NULL if either is missing. Names with a database and a table contain
    // two full stops, so each column uses the form of C with an explicit name. CNPJ_Id is hidden
    // yet selected, because Preenche needs it.
    t.push_back({
        .Nome = U("ParamSerieEmbarcado"),
        .Registro = R_<TParamSerieEmbarcadoCNPJ>(),
        .Titulo = U("Localizar parâmetro de série do embarcado"),
        .Tabela = U("Embarcado.ParamSerieEmbarcado"),
        .Juncoes =
            linhas({"LEFT JOIN Embarcado.ParamSerieEmbarcadoCNPJ ON Embarcado.ParamSerieEmbarcadoCNPJ.Id = "
                    "Embarcado.ParamSerieEmbarcado.CNPJ_Id  LEFT JOIN Linha ON Linha.Codigo = "
                    "Embarcado.ParamSerieEmbarcado.CodigoLinha  LEFT JOIN Seccionamento Origem ON Origem.Id = "
                    "Linha.SeccionamentoOrigem_Id  LEFT JOIN Seccionamento Destino ON Destino.Id = "
                    "Linha.SeccionamentoDestino_Id  LEFT JOIN UF ON UF.Id = Embarcado.ParamSerieEmbarcado.UF_Id"}),
        .Colunas = {C("Embarcado.ParamSerieEmbarcado.Id", "Id", ftInteger, 6, "Id"),
                    C("Embarcado.ParamSerieEmbarcado.CNPJ_Id", "CNPJ_Id", ftInteger, 6, "CNPJ_Id").oculta(),
                    C("Embarcado.ParamSerieEmbarcadoCNPJ.CNPJ", "CNPJ", ftString, 20, "CNPJ"),
                    C("Embarcado.ParamSerieEmbarcado.CodigoLinha", "CodigoLinha", ftString, 15, "Linha"),
                    C("CONCAT(Origem.Nome, ' x ', Destino.Nome)", "Descricao", ftString, 40, "Descrição da linha"),
                    C("Embarcado.ParamSerieEmbarcado.SerieInicial", "SerieInicial", ftInteger, 18, "N° Série Inicial"),
                    C("Embarcado.ParamSerieEmbarcado.SerieFinal", "SerieFinal", ftInteger, 18, "N° Série Final"),
                    C("UF.Sigla", "UF_Sigla", ftString, 8, "UF")},
        .AbreEm = U("Descrição da linha"),
        .Preenche = {"Id", "CNPJ_Id", "CNPJ"},
    });
    // Lists the same CNPJ table that the series parameters join to. The entry and the record type
    // have names different from the table's, and the explicit column names are needed here too
    // because of the database prefix.
    t.push_back({
        .Nome = U("ParamEmbarcadoCNPJ"),
        .Registro = R_<TEmbarcadoCNPJ>(),
        .Titulo = U("Localizar CNPJ emissor do embarcado"),
        .Tabela = U("Embarcado.ParamSerieEmbarcadoCNPJ"),
        .Colunas = {C("Embarcado.ParamSerieEmbarcadoCNPJ.Id", "Id", ftInteger, 6, "Id"),
                    C("Embarcado.ParamSerieEmbarcadoCNPJ.CNPJ", "CNPJ", ftString, 30, "CNPJ")},
        .AbreEm = U("CNPJ"),
        .Preenche = {"Id", "CNPJ"},
    });
}

} // namespace

// Adds this group's entries to the end of the vector and leaves what is already there, so it can
// follow or precede the other groups. Calling it twice on one vector would leave two entries under
// each name. A new group of entries takes effect only when its function is called here.
void EntradasBuscaVendas(std::vector<TEntradaBusca>& t)
{
    regrasTarifarias(t);
    descontos(t);
    vendas(t);
    cortesias(t);
    devolucoes(t);
    encomendasEFiscais(t);
}

// ---- The methods

bool TBusca::ClasseTarifaria(TClasseTarifaria& Dados)
{
    // The methods from here on work alike: the record says which type is filled, the string picks
    // the entry by its Nome, and the result of Buscar is returned unchanged. The string is not
    // checked by the compiler, and neither is its agreement with the record type that the entry
    // describes.
    return Buscar(Dados, QStringLiteral("ClasseTarifaria"));
}

bool TBusca::VigenciaTarifa(TVigenciaTarifa& Dados)
{
    return Buscar(Dados, QStringLiteral("VigenciaTarifa"));
}

// Cad and Filtro travel as named members of the call's options. C++ requires such members in the
// order of their declaration, so Cad stays before Filtro. The caller's condition is meant for this
// call alone and leaves the table's entry out of it.
bool TBusca::TipoAdicionalTarifa(TTipoAdicionalTarifa& Dados, bool Cad, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("TipoAdicionalTarifa"), {.Cad = Cad, .Filtro = Filtro});
}

bool TBusca::Desconto(TDesconto& Dados)
{
    return Buscar(Dados, QStringLiteral("Desconto"));
}

bool TBusca::DescontoAutorizado(TDescontoAutorizado& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("DescontoAutorizado"), {.Cad = Cad});
}

bool TBusca::CupomDesconto(TCupomDesconto& Dados)
{
    return Buscar(Dados, QStringLiteral("CupomDesconto"));
}

bool TBusca::Cashback(TCashback& Dados)
{
    return Buscar(Dados, QStringLiteral("Cashback"));
}

bool TBusca::Precificacao(TPrecificacao& Dados)
{
    return Buscar(Dados, QStringLiteral("Precificacao"));
}

bool TBusca::Fidelidade(TFidelidade& Dados)
{
    return Buscar(Dados, QStringLiteral("Fidelidade"));
}

// The numbers of the rule types appear as names through the handler that the entry's Preparar
// sets; nothing has to be arranged by this method or its caller.
bool TBusca::RegrasPorData(TRegrasPorDataVigencia& Dados)
{
    return Buscar(Dados, QStringLiteral("RegrasPorData"));
}

bool TBusca::FormaPagamento(TFormaPagamento& Dados)
{
    return Buscar(Dados, QStringLiteral("FormaPagamento"));
}

bool TBusca::Parcelamento(TParcelamento& Dados)
{
    return Buscar(Dados, QStringLiteral("Parcelamento"));
}

// The string repeats the spelling of the entry's Nome, not that of the record type in the
// signature.
bool TBusca::VendaParcelamentoExececao(TVendaParcelamentoExcecao& Dados)
{
    return Buscar(Dados, QStringLiteral("VendaParcelamentoExececao"));
}

bool TBusca::VendaEmAberto(TVendaEmAberto& Dados)
{
    return Buscar(Dados, QStringLiteral("VendaEmAberto"));
}

// The condition goes into a query that also joins TipoBilhete, so columns present in both tables,
// such as Id, should be written with their table.
bool TBusca::VendaBilhete(TVendaBilhete& Dados, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("VendaBilhete"), {.Filtro = Filtro});
}

bool TBusca::TipoBilhete(TTipoBilhete& Dados)
{
    return Buscar(Dados, QStringLiteral("TipoBilhete"));
}

// This entry and the one for the BP-e are made in the loop of vendas(), where a text search for a
// literal Nome does not find them.
bool TBusca::ConfigEmitirVoucher(TConfigEmitirVoucher& Dados)
{
    return Buscar(Dados, QStringLiteral("ConfigEmitirVoucher"));
}

bool TBusca::ConfigEmitirBPe(TConfigEmitirBPe& Dados)
{
    return Buscar(Dados, QStringLiteral("ConfigEmitirBPe"));
}

// Reads the same table as AlpTeleVenda; the fixed conditions on Alp.Tipo keep the two lists apart.
// A new value of that column shows in neither search until one of the conditions names it.
bool TBusca::AlpAgencia(TAlpAgencia& Dados)
{
    return Buscar(Dados, QStringLiteral("AlpAgencia"));
}

bool TBusca::AlpTeleVenda(TAlpTeleVenda& Dados)
{
    return Buscar(Dados, QStringLiteral("AlpTeleVenda"));
}

bool TBusca::Venda(TVenda& Dados)
{
    return Buscar(Dados, QStringLiteral("Venda"));
}

// The column is called Description and the record's field Descricao, and the pair in the entry's
// Preenche links them.
bool TBusca::Gateway(TGateway& Dados)
{
    return Buscar(Dados, QStringLiteral("Gateway"));
}

bool TBusca::TipoCortesia(TCortesiaTipo& Dados, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("TipoCortesia"), {.Filtro = Filtro});
}

// A condition passed here can use the aliases of the entry's joins, such as Passageiro, Origem and
// Destino. Id exists in several of the joined tables, so it has to be qualified, for instance as
// CortesiaAutorizacao.Id.
bool TBusca::CortesiaAutorizacao(TCortesiaAutorizacao& Dados, const QString& Filtro)
{
    return Buscar(Dados, QStringLiteral("CortesiaAutorizacao"), {.Filtro = Filtro});
}

// Runs for each cell the grid draws. It picks the text colour, leaves it in the cell and then lets
// the grid draw as usual. Only the validity date can turn red; the other cells of the same row
// stay black.
void TBusca::BuscaCortesiaAutorizacaoDrawColumnCell(TDBGrid& Sender, TGridCell& Cell, TColumn& Column,
                                                    TGridDrawState State)
{
    // Black is set anew for each call, so a red cell does not pass its colour on to the next one.
    QColor cor = Qt::black;
    if (Column.FieldName().compare(QLatin1String("DataValidade"), Qt::CaseInsensitive) == 0) {
        // The grid may have no data set, in which case the field stays null and the cell is drawn
        // in black.
        DataSet* ds = Sender.dataSet();
        const Field* validade = ds ? ds->FindField(Column.FieldName()) : nullptr;
        // The order of the tests matters: a found field proves that ds is not null, and the row is
        // checked against 0 and the row count before its value is read. The value is taken by the
        // row being drawn, not from the current record, so painting does not move the data set's
        // position.
        if (validade && Cell.row >= 0 && Cell.row < ds->ViewRowCount()
            && ds->ViewValue(Cell.row, *validade).toDateTime() <= TDateTime::now())
            cor = Qt::red;
    }
    // The colour must be in the cell before the default drawing reads it. That last call also
    // paints the cells that need no change; without it the grid would stay blank, since this
    // handler replaces the drawing.
    Cell.fontColor = cor;
    Sender.DefaultDrawColumnCell(Cell, Column, State);
}

bool TBusca::DevolucaoPassagem(TDevolucaoPassagem& Dados)
{
    return Buscar(Dados, QStringLiteral("DevolucaoPassagem"));
}

// Dados is read as well as filled: its Tipo goes in as the code, and the entry's Variar narrows
// the list to that kind. A caller that wants all the agency's kinds leaves Tipo empty; one that
// reuses a record should mind the value left in it.
bool TBusca::DevolucaoPassagemTipo(TDevolucaoPassagemTipo& Dados)
{
    return Buscar(Dados, QStringLiteral("DevolucaoPassagemTipo"), {.Codigo = Dados.Tipo});
}

// Takes no condition from the caller: the entry itself sets the sector column and always asks for
// the restriction to the user's sections.
bool TBusca::DevolvePassagem(TDevolvePassagem& Dados)
{
    return Buscar(Dados, QStringLiteral("DevolvePassagem"));
}

bool TBusca::DevolvePassagemTipo(TDevolvePassagemTipo& Dados)
{
    return Buscar(Dados, QStringLiteral("DevolvePassagemTipo"));
}

bool TBusca::SubstPassagem(TSubstPassagem& Dados)
{
    return Buscar(Dados, QStringLiteral("SubstPassagem"));
}

bool TBusca::ListaPasTmp(TListaPasTmp& Dados)
{
    return Buscar(Dados, QStringLiteral("ListaPasTmp"));
}

bool TBusca::CargaEncomenda(TCargaEncomenda& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("CargaEncomenda"), {.Cad = Cad});
}

// Cad is passed on for the packaging registry named in the entry, so the caller decides on
// offering it in this search.
bool TBusca::Embalagem(TEmbalagem& Dados, bool Cad)
{
    return Buscar(Dados, QStringLiteral("Embalagem"), {.Cad = Cad});
}

// There is no Cad parameter, because the entry marks its registry as always offered.
bool TBusca::BPeEmpresa(TBPeEmpresa& Dados)
{
    return Buscar(Dados, QStringLiteral("BPeEmpresa"));
}

bool TBusca::NFSeEmpresa(TNFSeEmpresa& Dados)
{
    return Buscar(Dados, QStringLiteral("NFSeEmpresa"));
}

// As with the legacy refunds, the restriction to sections comes from the entry. It applies to the
// agency of the configuration, not to the boarding place, although both are rows of Seccionamento.
bool TBusca::TicketEmbarque(TTicketEmbarque& Dados)
{
    return Buscar(Dados, QStringLiteral("TicketEmbarque"));
}

// The record is TParamSerieEmbarcadoCNPJ, but the Id filled in is that of the series parameter;
// the Id of the CNPJ row arrives separately as CNPJ_Id. In the next method, Id is the CNPJ row's
// own.
bool TBusca::ParamSerieEmbarcado(TParamSerieEmbarcadoCNPJ& Dados)
{
    return Buscar(Dados, QStringLiteral("ParamSerieEmbarcado"));
}

bool TBusca::ParamEmbarcadoCNPJ(TEmbarcadoCNPJ& Dados)
{
    return Buscar(Dados, QStringLiteral("ParamEmbarcadoCNPJ"));
}
