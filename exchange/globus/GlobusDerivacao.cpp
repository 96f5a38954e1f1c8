/*
 * Turns the rows of five queries (tickets, refunds, cancellations, vouchers, refunded vouchers)
 * into one client dataset. CarregarPassagens creates the dataset, opens the queries one after
 * another and hands each to IncluirPassagens or IncluirAlps, which append one row per query row.
 * Both work through a Linha, which pairs the query with the dataset: q and s read the query, d and
 * ds the row being built. The rules run in a fixed order and a later one may overwrite what an
 * earlier one wrote, so moving a step can change the payment fields. The options must be loaded
 * beforehand.
 */
#include "GlobusDerivacao.h"

#include "Exception.h"
#include "GlobusBilheteria.h"
#include "GlobusRateio.h"
#include "KyDBClient.h"
#include "KyStrUtils.h"
#include "KyZQuery.h"

#include <array>
#include <cstdint>

namespace globus {

namespace derivacao {

// IncluirPassagens tells sales from refunds and cancellations by comparing its Nome with this
// text. The first pass in CarregarPassagens must spell it the same way, or sales would get Ordem 2
// and take their situation from the query.
const QString kPassagens = QStringLiteral("passagens");

// The query row and the row being appended, with the copies the rules make. Each field is looked
// up once by the name the code writes (one entry a literal), not on every row.
struct Linha {
    // The fields looked up, by the address of the literal naming them: a few probes of a small
    // table, where a hash map's lookup cost more than the copy it served.
    struct Campos {
        // Tied to the shift in campo: the top 8 bits of the 64-bit product give a start slot from
        // 0 to 255. Changing the size means changing the shift too.
        static constexpr std::size_t Tamanho = 256;
        // A null name marks a free slot and ends a probe, so the array has to start out zeroed.
        std::array<std::pair<const char*, Field*>, Tamanho> Entradas{};
        std::size_t Usadas = 0;
    };
    DataSet& Q;
    TKyClientDataSet& D;
    // Mutable because the const readers fill them on first use. There is one table per dataset,
    // since the same literal can name a field in both.
    mutable Campos CamposQ = {}, CamposD = {};

    // Compares the pointer, not the text, so Nome must be a string literal or live as long as the
    // Linha. A reused buffer would keep its address while its text changed, and the field of the
    // earlier name would come back. The same name at two addresses only takes two entries.
    static Field& campo(DataSet& Dados, Campos& C, const char* Nome)
    {
        std::size_t i = (reinterpret_cast<std::uintptr_t>(Nome) * 0x9E3779B97F4A7C15ull) >> 56;
        // Linear probing, wrapping from slot 255 to 0. It ends because entries are added only
        // while fewer than 128 are in use, so a free slot is always met.
        for (;; i = (i + 1) % Campos::Tamanho) {
            auto& [nome, campo] = C.Entradas[i];
            if (nome == Nome)
                return *campo;
            if (!nome)
                break;
        }
        Field& f = Dados.FieldByName(QLatin1String(Nome));
        // Kept while the table stays sparse; a name beyond that is looked up each time.
        if (C.Usadas < Campos::Tamanho / 2) {
            // Here i is the free slot where the probe stopped, so the next search for this address
            // finds the entry before meeting a gap.
            C.Entradas[i] = {Nome, &f};
            ++C.Usadas;
        }
        return f;
    }
    const Field& q(const char* Campo) const { return campo(Q, CamposQ, Campo); }
    QString s(const char* Campo) const { return q(Campo).AsString(); }
    Field& d(const char* Campo) const { return campo(D, CamposD, Campo); }
    QString ds(const char* Campo) const { return d(Campo).AsString(); }

    static void copiar(const Field& o, Field& f) { f.setValueFrom(o); }
    // The destination comes first here, while the overload on fields takes the source first.
    void copiar(const char* Destino, const char* Origem) const { copiar(q(Origem), d(Destino)); }
    void copiar(const char* Campo) const { copiar(Campo, Campo); }
    // Fields copied together, looked up before the rows: under their own names, or a field from
    // another.
    void copias(FieldCopies& c, std::initializer_list<const char*> Campos) const
    {
        for (const char* n : Campos)
            c.add(q(n), d(n));
    }
    void copias(FieldCopies& c, const std::vector<const char*>& Campos) const
    {
        for (const char* n : Campos)
            c.add(q(n), d(n));
    }
    void copia(FieldCopies& c, const char* Destino, const char* Origem) const { c.add(q(Origem), d(Destino)); }
    void texto(const char* Campo, const QString& Valor) const { d(Campo).setAsString(Valor); }

    // The departure of the query, or the sale's when it has none (00:00 counts as none).
    void saida() const
    {
        // Date and time are decided separately: a row with a departure date but the time 00:00
        // keeps its own date and takes the time of the sale.
        const Field& data = q("DataSaida");
        const Field& hora = q("HoraSaida");
        copiar("DataSaida", !data.IsNull() && data.AsDateTime().value() > 0 ? "DataSaida" : "DataVenda");
        copiar("HoraSaida", !hora.IsNull() && hora.AsDateTime().value() > 0 ? "HoraSaida" : "HoraVenda");
    }
    QString bilhete() const
    {
        // Reads the query's current row, so it has to be called before the query moves on.
        return DescreverBilhete(s("Empresa_Codigo"), s("Modelo_Codigo"), s("Serie_Codigo"), s("Bilhete_Numero"));
    }
    // The fare paid as FormatarValorAcerto writes its text.
    QString valorPago() const { return ValorAcertoGlobus(q("ValorPagoTarifa").AsCurrency()); }
    // Two digits with a leading zero: "3" becomes "03".
    QString parcelas() const { return PadLeft(s("Parcelas"), 2, QLatin1Char('0')); }
    void aplicar(const TRateio& R) const
    {
        // When nothing was apportioned, the row keeps what the earlier steps wrote.
        if (!R.Aplicado)
            return;
        // The payment form is optional in the result; without one the form already in the row
        // stays.
        if (R.FormaPagamento)
            texto("FormaPagamento", *R.FormaPagamento);
        texto("Percentual", R.Percentual);
        texto("ValorAcerto", R.ValorAcerto);
    }

    // Steps shared by tickets and vouchers: instalments of cash and debit, the "PD" agencies, the
    // voucher number as requisition, nothing paid, the defaults.
    void parcelasUnicas() const
    {
        // Looks at the form already written to the row, not the query's, so it must run after the
        // steps that set it and before pagamentoPD. A "DH" sale in "03" instalments at a "PD"
        // agency ends as "PD" with "01"; in the other order it would keep "03".
        const QString forma = ds("FormaPagamento");
        if (forma == QLatin1String("DH") || forma == QLatin1String("CD"))
            texto("Parcelas", QStringLiteral("01"));
    }
    void pagamentoPD(const TOpcoesDerivacao& O) const
    {
        if (O.Configuracao.AgenciasPD.contains(s("AgenciaEmitenteAlp")))
            texto("FormaPagamento", QStringLiteral("PD"));
    }
    void requisicaoAlp(const QString& Descricao, const char* CampoAlpId) const
    {
        // This comparison is case-sensitive. Other descriptions leave Requisitada_Numero as it
        // was.
        if (Descricao != QLatin1String("ALP") && Descricao != QLatin1String("Internet"))
            return;
        // Without a voucher number the voucher's id stands in, with line breaks removed. The name
        // of the id field is a parameter because the ticket and voucher queries name it
        // differently.
        const QString numero = s("Alp_Numero");
        texto("Requisitada_Numero", !numero.isEmpty() ? numero : QString(s(CampoAlpId)).remove(QStringLiteral("\r\n")));
    }
    void semPagamentoEPadroes() const
    {
        // Runs last in both loops so that a fare of zero overrides whatever form, value and
        // instalments the earlier steps chose: a "PD" or "IM" row with nothing paid ends as "DH",
        // fourteen zeros, "100" and "01".
        if (q("ValorPagoTarifa").AsCurrency() == Currency()) {
            texto("FormaPagamento", QStringLiteral("DH"));
            texto("ValorAcerto", QString(14, QLatin1Char('0')));
            texto("Percentual", QStringLiteral("100"));
            texto("Parcelas", QStringLiteral("01"));
        }
        // Only gaps are filled from here on. A form such as "DH;CD" skips the single-payment step,
        // the one that copies the query's instalments, so Parcelas can still be empty and becomes
        // "01".
        if (ds("Parcelas").isEmpty())
            texto("Parcelas", QStringLiteral("01"));
        if (ds("FormaPagamento").isEmpty())
            texto("FormaPagamento", QStringLiteral("DH"));
        if (ds("Percentual").isEmpty())
            texto("Percentual", QStringLiteral("100"));
    }
};

// The sections and the line, copied alike from tickets and vouchers.
const std::vector<const char*> kSecoesELinha = {
    "SeccEmitente_UF",   "SeccEmitente_Tipo",  "SeccEmitente_Codigo", "SeccEmitente_Nome",
    "SeccOrigem_Codigo", "SeccDestino_Codigo", "SeccEmbarque_Codigo", "SeccDesembarque_Codigo",
    "Alp_Numero",        "Linha_Codigo",       "Linha_Tipo",          "Servico_Codigo"};

// Ignores case, unlike the == comparisons beside it in the row loops; swapping one for the other
// changes which rows a rule catches.
bool mesmoTexto(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void passo(const std::function<bool()>& Passo)
{
    // An empty callback means carry on. A false result throws, which leaves the row loop and the
    // remaining passes at once; the rows already posted stay in the dataset.
    if (Passo && !Passo())
        throw EAbort();
}

} // namespace derivacao

using namespace derivacao;

TOpcoesDerivacao CarregarOpcoesDerivacao(SqlConnection& Conexao)
{
    return {CarregarConfiguracaoGlobus(Conexao), CarregarAIDFEmpresas(Conexao)};
}

// Serves three of the queries: Nome equal to kPassagens means sales, any other name refunds or
// cancellations. Dados must already have its fields, and rows are added after those it holds.
void IncluirPassagens(DataSet& Consulta, const QString& Nome, TKyClientDataSet& Dados, const TOpcoesDerivacao& Opcoes,
                      const std::function<bool()>& Passo)
{
    // Lives for one call only, because it keeps references to the fields of these two datasets.
    const Linha l{Consulta, Dados};
    // Separates the parts when one sale was paid in several ways, both in the forms and in their
    // values.
    const QString semDiv = QStringLiteral(";");
    // The copied fields are looked up once, on the first row.
    Consulta.First();
    if (Consulta.Eof())
        return;
    // Every field a row copies as it comes, in the order the steps copy them; the steps' own
    // values are set after, none of them on a field copied here.
    FieldCopies copias;
    l.copia(copias, "Id", "Passagem_Id");
    l.copias(copias, {"VoucherSubstituido", "Empresa_Codigo", "Modelo_Codigo", "Serie_Codigo"});
    l.copias(copias, {"Bilhete_Tipo", "Bilhete_Descricao", "TipoEmissao", "TipoEmissaoPassagemAnterior", "DataVenda",
                      "HoraVenda"});
    l.copias(copias,
             {"DataViagem", "HoraViagem", "Sentido", "Poltrona", "Tarifa", "MultaDevolucao", "Seguro", "TaxaEmbarque",
              "Balsa", "Pedagio", "ExcBag", "DescontoCheio", "ValorPagoTarifa", "ValorPassagemAnterior", "ICMSSaida"});
    l.copias(copias, kSecoesELinha);
    l.copias(copias, {"Situacao_Codigo", "Veiculo_Categoria", "OperadorBilheteiro", "Requisitada_Numero",
                      "Requisitada_NumDocto", "Requisitada_Cliente_Id", "NSU", "Autorizacao"});
    l.copias(copias, {"BPeCodigoChaveAcesso",
                      "BPeDVChaveAcesso",
                      "BPeValorBruto",
                      "BPeValorDesconto",
                      "BPeValorPago",
                      "BPeICMSBaseCalculo",
                      "BPeICMSAliquota",
                      "BPeICMSValor",
                      "BPeICMS_CST",
                      "BPeReducaoBC_Percentual",
                      "BPeICMSOutraUF",
                      "BPeValorCreditoPresumido",
                      "BPeIndicaSN",
                      "BPeValorTotalTrib",
                      "BPeInfAdicionaisFisco",
                      "BPeTipoDesconto",
                      "BPeTipoDescontoDescricao",
                      "BPeChaveAcesso",
                      "BPeProtocolo",
                      "BPeModalidadeTransporte",
                      "BPeTipoEmissao",
                      "BPeTipo",
                      "BPeChaveAcessoST",
                      "BPeTipoST",
                      "BPeTipoViagem"});
    l.copias(copias, {"ECF_NumeroSerie", "ECF_COO_INICIAL", "ECF_COO_FINAL", "ECF_CRO", "ECF_CRZ", "ECF_ReducaoZ_Data",
                      "NumeroAIDF", "Produto_Tipo", "Produto_SubTipo", "Produto_Informatizado", "CodigoEstabelecimento",
                      "VendaEmAberto"});
    for (; !Consulta.Eof(); Consulta.Next()) {
        const QString modelo = l.s("Modelo_Codigo");
        const QString tipo = l.s("Bilhete_Tipo");
        const QString descricao = l.s("Bilhete_Descricao");
        // This and the other local texts keep the query's values. The later steps test them even
        // after the row's own field was rewritten, for instance to "RQ" for a requisition.
        const QString forma = l.s("FormaPagamento");
        const QString acerto = l.s("ValorAcerto");
        // The ticket's name is made only for an error that names it.
        const auto bilhete = [&l] { return l.bilhete(); };
        // 1 to 3
        Dados.Append();
        // Needs the row just appended, and has to precede the rules: some of them replace a copied
        // value, such as BPeValorBruto, NumeroAIDF or Requisitada_Numero.
        copias.copy();
        l.texto("Tipo", QStringLiteral("Passagem"));
        // A "VOUCHER" row is left without a ticket number and is identified by NumeroSistema, set
        // below from Passagem_Id.
        if (modelo != QLatin1String("VOUCHER"))
            l.copiar("Bilhete_Numero");
        // 4 and 5
        l.saida();
        l.texto("NumeroCartao", l.s("NumeroCartao").trimmed());
        // 6 to 8
        if (mesmoTexto(modelo, "VOUCHER"))
            l.copiar("NumeroSistema", "Passagem_Id");
        // For type 17 the discount is added back to the gross value: 90.00 with a discount of
        // 10.00 becomes 100.00. Both amounts come from the query, so the copied value is replaced,
        // not added to twice.
        if (mesmoTexto(l.ds("Bilhete_Tipo"), "17"))
            l.d("BPeValorBruto")
                .setAsCurrency(l.q("BPeValorBruto").AsCurrency() + l.q("BPeValorDesconto").AsCurrency());
        // The reduction's totals are stored in hundredths.
        for (const char* c : {"ECF_GrandeTotal", "ECF_VendaBrutaDiaria"})
            l.d(c).setAsCurrency(Currency::fromRaw(l.q(c).AsCurrency().raw() / 100));
        // 9
        const bool venda = Nome == kPassagens;
        // Sales are "Normal" whatever the query says, so the "CANCELADA" rule below can only apply
        // to the other two passes.
        if (venda)
            l.texto("Bilhete_Situacao", QStringLiteral("Normal"));
        else
            l.copiar("Bilhete_Situacao");
        l.d("Ordem").setAsInteger(venda ? 1 : 2);
        // 10
        if (!forma.contains(semDiv)) {
            l.texto("FormaPagamento", forma);
            // One form but several values cannot be matched up, so the fare paid is used instead
            // of the text.
            l.texto("ValorAcerto", acerto.contains(semDiv) ? l.valorPago() : FormatarValorAcerto(acerto, bilhete));
            l.texto("Parcelas", l.parcelas());
            l.texto("Percentual", QStringLiteral("100"));
        }
        // 11 and 12
        if (l.ds("Bilhete_Situacao") == QLatin1String("CANCELADA")) {
            // The three codes are replaced together, so sections that came from the query are
            // overwritten too. With the shipped settings the row gets 99999, 0208 and 0346.
            if (l.s("Linha_Codigo").isEmpty()) {
                l.texto("Linha_Codigo", Opcoes.Configuracao.LinhaCancelada);
                l.texto("SeccOrigem_Codigo", Opcoes.Configuracao.OrigemCancelada);
                l.texto("SeccDestino_Codigo", Opcoes.Configuracao.DestinoCancelada);
            }
            l.d("Ordem").setAsInteger(2);
        }
        // 13 confirmation tickets
        if (tipo == QLatin1String("07")) {
            // Replaces what the single-payment step wrote. The instalments need no line here,
            // since parcelasUnicas sets "01" for "DH".
            l.texto("FormaPagamento", QStringLiteral("DH"));
            l.texto("Percentual", QStringLiteral("100"));
            l.texto("ValorAcerto", l.valorPago());
        }
        // 14 AIDF
        if (tipo == QLatin1String("05") || modelo == QLatin1String("66") || modelo == QLatin1String("166"))
            l.texto("NumeroAIDF", NumeroAIDFGlobus(l.ds("NumeroAIDF"), l.ds("Empresa_Codigo"), Opcoes.AIDFEmpresas));
        // 15 requisitions
        if (tipo == QLatin1String("02")) {
            l.texto("Passageiro_Nome", QString(l.s("Passageiro_Nome")).remove(QStringLiteral("\r\n")).trimmed());
            l.texto("FormaPagamento", QStringLiteral("RQ"));
        }
        // 16 to 18
        l.parcelasUnicas();
        l.pagamentoPD(Opcoes);
        l.requisicaoAlp(descricao, "Alp_Id");
        // 19 several tickets or payments
        const Field& qtd = l.q("QtdBilhetes");
        if (!qtd.IsNull() && !qtd.AsString().isEmpty()) {
            // One ticket with one value, or no value at all, takes the whole fare paid. Two
            // tickets, or one ticket with "60;40", go to the apportioning below. A blank count
            // skips the step and leaves the earlier values.
            if ((qtd.AsInteger() <= 1 && !acerto.contains(semDiv)) || acerto.isEmpty()) {
                l.texto("ValorAcerto", l.valorPago());
            } else {
                l.aplicar(RatearPagamentos(forma, acerto, l.q("ValorTotal").AsCurrency(),
                                           l.q("ValorPagoTarifa").AsCurrency(), bilhete));
                // The query's forms joined without separators, "DH;CD" as "DHCD", replace the form
                // aplicar may have set, which therefore stands only when the query has none.
                if (!forma.isEmpty())
                    l.texto("FormaPagamento", QString(forma).remove(semDiv));
            }
        }
        // 20 voucher-model tickets of voucher sales
        if (mesmoTexto(modelo, "VOUCHER")
            && (mesmoTexto(descricao, "ALP") || mesmoTexto(descricao, "Televenda")
                || mesmoTexto(descricao, "Internet")))
            l.texto("FormaPagamento", QStringLiteral("IM"));
        // 21 and 22, 23
        l.semPagamentoEPadroes();
        // Posted before the progress callback, so a cancel there never leaves a half-filled row.
        Dados.Post();
        passo(Passo);
    }
}

// The voucher counterpart of IncluirPassagens: it shares the helper steps but fixes several fields
// that the tickets read from their query.
void IncluirAlps(DataSet& Consulta, TKyClientDataSet& Dados, const TOpcoesDerivacao& Opcoes,
                 const std::function<bool()>& Passo)
{
    const Linha l{Consulta, Dados};
    const QString semDiv = QStringLiteral(";");
    Consulta.First();
    if (Consulta.Eof())
        return;
    FieldCopies copias;
    l.copia(copias, "Id", "ALP_id");
    l.copias(copias, {"DataVenda", "HoraVenda", "DataViagem", "HoraViagem", "Sentido"});
    // The id goes to both Id and NumeroSistema, because Bilhete_Numero is ten zeros on each
    // voucher row and cannot identify it.
    l.copia(copias, "NumeroSistema", "ALP_id");
    l.copias(copias, {"Tarifa", "MultaDevolucao", "Seguro", "TaxaEmbarque", "Balsa", "Pedagio", "DescontoCheio",
                      "ValorPagoTarifa", "ICMSSaida"});
    l.copias(copias, kSecoesELinha);
    l.copias(copias, {"NSU", "Autorizacao", "CodigoEstabelecimento", "Bilhete_Situacao"});
    l.copia(copias, "Veiculo_Categoria", "Categoria_Codigo");
    l.copia(copias, "Bilhete_Descricao", "ALP_Tipo");
    for (; !Consulta.Eof(); Consulta.Next()) {
        const QString forma = l.s("FormaPagamento");
        const auto bilhete = [&l] { return QStringLiteral("ALP %1").arg(l.s("ALP_id")); };
        Dados.Append();
        copias.copy();
        l.texto("Tipo", QStringLiteral("ALP"));
        l.saida();
        l.texto("Bilhete_Numero", QStringLiteral("0000000000"));
        l.d("ExcBag").setAsCurrency(Currency());
        l.texto("Situacao_Codigo", QStringLiteral("Normal"));
        l.texto("NumeroCartao", l.s("NumeroCartao").trimmed());
        // 5 single payment
        if (!forma.contains(semDiv)) {
            l.texto("FormaPagamento", forma);
            // Always the fare paid; unlike tickets, the query's payment value is not looked at for
            // a single form.
            l.texto("ValorAcerto", l.valorPago());
            l.texto("Parcelas", l.parcelas());
            l.texto("Percentual", QStringLiteral("100"));
        }
        // 6 several payments
        const Field& qtd = l.q("QtdBilhetes");
        const QString acertoAlp = l.s("ValorAcertoAlp");
        // ValorAcertoAlp only decides whether to apportion; the amounts passed on are those of
        // ValorAcerto. A count of 1 with a single value, or an empty text, leaves the row as the
        // previous step left it.
        if (!qtd.IsNull() && !qtd.AsString().isEmpty() && !(qtd.AsInteger() <= 1 && !acertoAlp.contains(semDiv))
            && !acertoAlp.isEmpty()) {
            l.aplicar(RatearPagamentosAlp(forma, l.s("ValorAcerto"), l.q("ValorPagoTarifa").AsCurrency(), bilhete));
            if (!forma.isEmpty())
                l.texto("FormaPagamento", QString(forma).remove(semDiv));
        }
        // 7
        l.parcelasUnicas();
        // Runs after the apportioning here, so "PD" also replaces joined forms; for tickets it
        // runs before.
        l.pagamentoPD(Opcoes);
        l.requisicaoAlp(l.s("ALP_Tipo"), "ALP_id");
        l.semPagamentoEPadroes();
        Dados.Post();
        passo(Passo);
    }
}

int CarregarPassagens(SqlConnection& Conexao, const TParametrosGlobus& Parametros, TKyClientDataSet& Dados,
                      const TOpcoesDerivacao& Opcoes, const TAcompanhamentoGlobus& Acompanhamento)
{
    struct Passe {
        TConsultaGlobus Consulta;
        const char* Espera;
        const char* Nome; // nullptr: vouchers
    };
    // The texts are UTF-8 literals with accents, hence the fromUtf8 conversions below. The order
    // of the entries is the order in which rows enter the dataset.
    static const Passe passes[] = {
        {TConsultaGlobus::Passagens, "Aguarde enquanto o sistema busca os dados...", "passagens"},
        {TConsultaGlobus::Devolucoes, "Aguarde enquanto o sistema busca as devoluções...", "devoluções"},
        {TConsultaGlobus::Cancelamentos, "Aguarde enquanto o sistema busca os cancelamentos...", "cancelamentos"},
        {TConsultaGlobus::Alps, "Aguarde enquanto o sistema busca os dados...", nullptr},
        {TConsultaGlobus::DevolucoesAlp, "Aguarde enquanto o sistema busca os dados...", nullptr},
    };
    // Must come before the passes, which look up the dataset's fields by name.
    CriarDadosBilheteria(Dados);
    for (const Passe& p : passes) {
        if (Acompanhamento.Aguardar)
            Acompanhamento.Aguardar(QString::fromUtf8(p.Espera));
        // Owned by this turn of the loop, so one query is released before the next is opened.
        const auto consulta = AbrirConsultaGlobus(Conexao, p.Consulta, Parametros, Opcoes.Configuracao);
        if (Acompanhamento.Aguardado)
            Acompanhamento.Aguardado();
        // Each callback may be empty. This one receives the row count up front, and Passo is then
        // called once per row.
        if (Acompanhamento.Processar)
            Acompanhamento.Processar(p.Nome ? QStringLiteral("Processando ") + QString::fromUtf8(p.Nome)
                                            : QStringLiteral("Processando ALPs"),
                                     consulta->RecordCount());
        if (p.Nome)
            IncluirPassagens(*consulta, QString::fromUtf8(p.Nome), Dados, Opcoes, Acompanhamento.Passo);
        else
            IncluirAlps(*consulta, Dados, Opcoes, Acompanhamento.Passo);
    }
    // Puts the cursor back on the first row after the appends; the result counts the rows of the
    // passes together.
    Dados.First();
    return Dados.RecordCount();
}

// Walks from the right and keeps the last four digits; earlier digits become "*" and other
// characters stay without being counted. "1234 5678 9012 3456" gives "**** **** **** 3456", and a
// number of four digits or fewer comes back unchanged.
QString MascararCartao(const QString& Numero)
{
    QString s = Numero;
    int vistos = 0;
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (s.at(i).isDigit() && ++vistos > 4)
            s[i] = QLatin1Char('*');
    return s;
}

void MascararCartaoNaExibicao(TKyClientDataSet& Dados)
{
    // Changes only the text handed out for display: the stored value stays whole, and AsString
    // still returns the full number. The field must already exist, so the dataset has to be
    // created first.
    Dados.FieldByName(QStringLiteral("NumeroCartao")).OnGetText = [](Field& F, QString& Texto, bool) {
        Texto = MascararCartao(F.AsString());
    };
}

} // namespace globus
