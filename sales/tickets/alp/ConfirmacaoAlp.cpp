// The confirmation of an agency voucher: checks, expense fee, payment dialogue, the confirmation
// transaction and the receipt.

#include "ConfirmacaoAlp.h"

#include "DataModule.h"
#include "DataModuleImpressoSql.h"
#include "Exception.h"
#include "Formats.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "PagamentoTEF.h"
#include "SqlTransaction.h"
#include "VerificacaoAlp.h"
#include "uRSClientZeos.h"
#include "uRegistros.h"

using alpModelo::TAlp;

// Named, not anonymous: the library is compiled in batches of files.
namespace confirmacao_alp {

// Raised from two places: the state check, when TemAlpManual is false, and impressoDaAlp, when its
// joins find no row.
const QString SManualSemFormulario = QStringLiteral("É necessário preencher os campos da ALP manual.");
const QString SSemValor = QStringLiteral("Não é possível confirmar Alp sem valor!");
const QString SSemItinerario = QStringLiteral("ALP sem itinerario.");
const QString SPassagemEDinheiro = QStringLiteral("Não é permitido confirmar ALP que possua passagem e dinheiro. "
                                                  "\rFavor emitir ALPs separadas para cada tipo de operação.");
const QString SDataAnterior = QStringLiteral(
    "Não é permitido confirmar ALP com data de emissão anterior a data atual. \rFavor gerar uma nova ALP.");
const QString SOutraAgencia = QStringLiteral("Não é permitido confirmar ALP de outra agência ou agente.");
const QString SAgenciaCartao = QStringLiteral("Agência não permitida para emitir ALP via TS. Use o Tramela PDV.");
constexpr int RelatorioRecibo = 144;
constexpr int PlanoPagtoAlp = 10;

// Letter case is ignored but accents count: "AGÊNCIA" matches TipoAgencia, "Agencia" does not.
bool mesmoTipo(const QString& tipo, const QString& outro)
{
    return tipo.compare(outro, Qt::CaseInsensitive) == 0;
}

// Money and the value dialog's number meet through their texts, so no binary fraction reaches it.
double comoNumero(Currency valor)
{
    return StrToFloat(CurrToStr(valor));
}

Currency comoDinheiro(double valor)
{
    return StrToCurr(FloatToStr(valor));
}

// The pre-printed form of a manual voucher, as the printed-form checks take it.
TImpresso impressoDaAlp(SqlConnection& c, int Alp_Id)
{
    const auto q = KyOpenQuery(c,
                               QStringLiteral(R"(
        SELECT PessoaEmpresa.Codigo AS Empresa,
               ModeloImpresso.Codigo AS Modelo,
               SerieImpresso.Codigo AS Serie,
               ProdutoIndividual.Numero
          FROM AlpManual
          JOIN ProdutoIndividual ON ProdutoIndividual.Id = AlpManual.ProdutoIndividual_Id
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id)")
                                   + SProdutoImpressoJoins + QStringLiteral(R"(
         WHERE AlpManual.Alp_Id = :Alp_Id
         LIMIT 1)"),
                               {{"Alp_Id", Alp_Id}});
    // VerificarConfirmacaoAlp has already refused a manual voucher without its form row, so this
    // catches a row whose inner joins fail, for example one without a matching product.
    if (q->IsEmpty())
        RaiseError(SManualSemFormulario);
    const QString empresa = q->FieldByName("Empresa").AsString();
    const QString modelo = q->FieldByName("Modelo").AsString();
    const QString serie = q->FieldByName("Serie").AsString();
    const int numero = q->FieldByName("Numero").AsInteger();
    return ImpressoAlp(empresa, modelo, serie, numero);
}

// The lines of a text as a list of lines takes it: a final line break ends the last line.
QStringList linhasDe(const QString& texto)
{
    // "A\r\nB\n" gives A and B; "A\n\nB" gives A, an empty line and B; an empty text gives an
    // empty list.
    QStringList linhas;
    QString atual;
    bool aberta = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            linhas << atual;
            atual.clear();
            aberta = false;
            // The LF of a CR LF pair is skipped here, or each such pair would add an extra empty
            // line.
            if (ch == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            atual += ch;
            aberta = true;
        }
    }
    if (aberta)
        linhas << atual;
    return linhas;
}

} // namespace confirmacao_alp

// ---- Checks

void VerificarConfirmacaoAlp(const TAlp& Alp, bool ExigirItinerario)
{
    using namespace confirmacao_alp;
    // Must come first: the fields of a voucher that was not found are only defaults, and the zero
    // Total would otherwise report a missing voucher as one without value.
    if (!Alp.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    alpModelo::VerificarRequisitada(Alp);
    // Refunded is tested before confirmed because a refunded voucher may still carry the
    // confirmation flag. The fields are tested directly instead of through VerificarAlteracao,
    // whose tele-sale right would let its holder skip both refusals.
    if (Alp.Devolvida)
        RaiseError(alpModelo::SDevolvida);
    if (Alp.Confirmada)
        RaiseError(alpModelo::SConfirmada);
    if (!Alp.Informatizada && !Alp.TemAlpManual)
        RaiseError(SManualSemFormulario);
    // Total is net of the discount, so 50 in cash with a discount of 50 counts as no value.
    if (Alp.Total == Currency())
        RaiseError(SSemValor);
    if (ExigirItinerario && Alp.QtdItinerario == 0)
        RaiseError(SSemItinerario);
}

// Reads without a lock, so the answer can be out of date by the time the user finishes the
// dialogues; ConfirmarAlp repeats the same checks on the locked row.
void VerificarConfirmacaoAlp(int Alp_Id, bool ExigirItinerario)
{
    VerificarConfirmacaoAlp(alpModelo::LerAlp(DM->Connection, Alp_Id), ExigirItinerario);
}

void VerificarConfirmacaoOperador(const TAlp& Alp)
{
    using namespace confirmacao_alp;
    if (Alp.QtdItinerario > 0 && Alp.ValorDinheiro > Currency())
        RaiseError(SPassagemEDinheiro);
    // An empty Numero means the voucher was never confirmed, since the first confirmation assigns
    // a number that is then kept. A numbered voucher set back to pending therefore passes whatever
    // its date. Only the days are compared: one registered at 23:50 is refused at 00:05 the next
    // day.
    if (!DM->ActionList.Permitido("actPermitirConfirmarAlpDataPosterior") && !Alp.Numero
        && Alp.DataRegistro.datePart() < DM->Seccionamento_DataHora().datePart())
        RaiseError(SDataAnterior);
    const TKySession& s = GetSession();
    // Without the right, both the agency and the agent must match the session; a colleague at the
    // same agency is refused too.
    if (!DM->ActionList.Permitido("actConfirmarAlpDeOutraAgenciaAgente")
        && (Alp.AgenciaEmitente_Codigo != s.GetAsString("Seccionamento_Codigo")
            || Alp.AgenteEmitente_Id != s.GetAsInteger("Funcionario_Id")))
        RaiseError(SOutraAgencia);
}

void VerificarAgenciaCartaoAlp(const TAlp& Alp)
{
    if (DM->VerificarAgenciaKyCard(0)
        || (Alp.AgenciaEmitente_Id > 0 && DM->VerificarAgenciaKyCard(Alp.AgenciaEmitente_Id)))
        RaiseError(confirmacao_alp::SAgenciaCartao);
}

// ---- Expense fee

Currency DespesaSugerida(SqlConnection& Conexao, Currency Total)
{
    // Takes the highest fee among the rows whose threshold the total has reached. With fee 2 from
    // 50 and fee 3 from 100, a total of 80 gives 2, 100 gives 3 and 40 gives 0, because IFNULL
    // covers the case where no row qualifies.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT IFNULL(MAX(ValorTaxa), 0) FROM AlpDespesa WHERE ValorTeto <= :Total"),
                    {{"Total", Total}})
        .toCurrency();
}

// Decides what happens to the expense without showing anything or writing to the database;
// PerguntarDespesaConfirmacao acts on the result. The absence of cash is tested before the kind,
// so a voucher without cash gets Zerar whatever its kind.
TRegraDespesa RegraDespesaConfirmacao(SqlConnection& Conexao, const TAlp& Alp)
{
    using namespace confirmacao_alp;
    TRegraDespesa r;
    if (Alp.ValorDinheiro <= Currency()) {
        r.Acao = TAcaoDespesa::Zerar;
        return r;
    }
    // Other kinds leave with the rule as constructed, so the default values of TRegraDespesa
    // decide for them.
    if (!mesmoTipo(Alp.Tipo, alpModelo::TipoAgencia) && !mesmoTipo(Alp.Tipo, alpModelo::TipoRemessa))
        return r;
    r.Acao = TAcaoDespesa::Perguntar;
    r.Sugerida = DespesaSugerida(Conexao, Alp.Total);
    r.MinimoObrigatorio = !DM->ActionList.Permitido("actAterarTaxaDespesaConfALP");
    return r;
}

// An empty result means the user cancelled and must be kept apart from a zero expense, which is a
// valid answer. The value is only returned; storing it is left to the caller.
std::optional<Currency> PerguntarDespesaConfirmacao(const TAlp& Alp)
{
    using namespace confirmacao_alp;
    const TRegraDespesa r = RegraDespesaConfirmacao(DM->Connection, Alp);
    switch (r.Acao) {
    case TAcaoDespesa::Zerar: return Currency();
    case TAcaoDespesa::Manter: return Alp.ValorDespesa;
    case TAcaoDespesa::Perguntar: break;
    }
    TKyFloatDlg dlg;
    dlg.setTitle(SConfirmacaoDespesa);
    dlg.setCaption(SValorDespesa);
    dlg.setValue(comoNumero(r.Sugerida));
    dlg.setMinValue(comoNumero(r.Sugerida));
    // The suggested fee is always set as the minimum, but it binds only users without the right;
    // the others may enter less.
    dlg.setCheckMin(r.MinimoObrigatorio);
    if (!dlg.Execute())
        return std::nullopt;
    return comoDinheiro(dlg.Value());
}

// ---- Payment dialogue

TPagamentoAlp PagamentoConfirmacaoAlp(const TAlp& Alp)
{
    // Lines win over the kind: an "Agência" voucher with one line gives Escolher, and gives
    // SomenteDinheiro only when it has none.
    if (Alp.QtdItinerario > 0)
        return TPagamentoAlp::Escolher;
    if (Alp.Tipo == alpModelo::TipoAgencia)
        return TPagamentoAlp::SomenteDinheiro;
    if (Alp.Tipo == alpModelo::TipoRemessa)
        return TPagamentoAlp::Dinheiro;
    return TPagamentoAlp::Nenhum;
}

// ---- Confirmation

TAlpConfirmada ConfirmarAlp(int Alp_Id, bool Cartao, bool ExigirItinerario)
{
    using namespace confirmacao_alp;
    SqlConnection& c = DM->Connection;
    // Opened before the locking read, because the row lock lasts only until the caller's
    // transaction ends.
    SqlTransaction tx(c);
    // The voucher under lock first: a second workstation confirming it waits here and then finds
    // it confirmed.
    const TAlp alp = alpModelo::LerAlp(c, Alp_Id, alpModelo::Bloquear);
    VerificarConfirmacaoAlp(alp, ExigirItinerario);
    VerificarAgenciaCartaoAlp(alp);
    // The operator rules on date, agency, agent and mixing tickets with cash apply only to
    // computerised vouchers; a manual one is checked through its printed form instead.
    if (alp.Informatizada)
        VerificarConfirmacaoOperador(alp);
    if (!alp.Informatizada) {
        const TImpresso impresso = impressoDaAlp(c, Alp_Id);
        // The form is checked against the issuing agency before it is marked as used, so a refused
        // form is never marked.
        VerificarImpressoAlp(impresso, alp.AgenciaEmitente_Codigo);
        DM->MarcarImpressoComoUtilizado(impresso.Empresa_Codigo, impresso.Modelo_Codigo, impresso.Serie_Codigo,
                                        impresso.Bilhete_Numero);
    }
    // Only now the card: nothing checked above can undo a charged payment. The number's lock is
    // taken after it, so other confirmations of the kind do not wait for the card program.
    if (Cartao)
        PagamentoTEF::PagarAlp(c, Alp_Id);

    TAlpConfirmada r;
    // One reading of the database clock supplies both the date and the time, so the pair cannot
    // straddle midnight or depend on the workstation's clock.
    r.DataHoraRegistro = KyScalar(c, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    r.Numero = alpModelo::Numerar(c, Alp_Id);
    // Written before the UPDATE, while the row still holds the old flag.
    KyAuditarAlteracaoEmLote(c, QStringLiteral("Alp"), QStringLiteral("Confirmada"), ftInteger, QStringLiteral("1"),
                             QStringLiteral("SELECT :Alp_Id AS Chave"), {{"Alp_Id", Alp_Id}});
    KyExecSQL(c, QStringLiteral(R"(
        UPDATE Alp
           SET DataRegistro = :DataRegistro,
               HoraRegistro = :HoraRegistro,
               Confirmada = 1
         WHERE Id = :Id)"),
              {{"DataRegistro", r.DataHoraRegistro.datePart(), ftDate},
               {"HoraRegistro", r.DataHoraRegistro.timePart(), ftTime},
               {"Id", Alp_Id}});
    // The settlement takes the total read under the lock as both due and paid, with the same plan
    // for card and cash.
    const auto plano = KyReadQuery(c, QStringLiteral(R"(
        INSERT INTO PlanoAcerto (PlanoPagto_Id, Valor, ValorPago)
        VALUES (:PlanoPagto_Id, :Valor, :Valor))"),
                                   {{"PlanoPagto_Id", PlanoPagtoAlp}, {"Valor", alp.Total}});
    plano->ExecSQL();
    // Read straight after the insert, before another statement runs; the id links the settlement
    // to the voucher below and is returned to the caller.
    r.PlanoAcerto_Id = int(plano->LastInsertId());
    KyExecSQL(c,
              QStringLiteral("INSERT INTO ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id) VALUES (:PlanoAcerto_Id, :ALP_Id)"),
              {{"PlanoAcerto_Id", r.PlanoAcerto_Id}, {"ALP_Id", Alp_Id}});
    // Runs before the commit, so the new validity is saved together with the confirmation. With a
    // parameter of 30 days and a confirmation on 1 March, a latest departure on 15 April moves the
    // validity to 16 April.
    r.ValidadeEmpurrada = alpModelo::EmpurrarValidade(c, Alp_Id);
    tx.commit();
    r.Mensagem = mesmoTipo(alp.Tipo, alpModelo::TipoRemessa) ? SRemessaConfirmada : SAlpConfirmada;
    return r;
}

// ---- Receipt

TComprovanteAlp LerComprovanteAlp(SqlConnection& Conexao, int Alp_Id)
{
    // A SELECT of scalar subqueries without a FROM yields exactly one row, so no empty check is
    // needed; a receipt that does not exist comes back as NULL. Each subquery takes the oldest
    // entry by id.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT EXISTS(SELECT 1 FROM AlpRecebimento WHERE ALP_Id = :Alp_Id) AS TemRecebimento,
               (SELECT ComprovanteTEF
                  FROM AlpRecebimento
                 WHERE ALP_Id = :Alp_Id
                 ORDER BY Id
                 LIMIT 1) AS Recebimento,
               (SELECT AcertoTEF.Comprovante
                  FROM AlpAcertoTEF
                  JOIN AcertoTEF ON AcertoTEF.Id = AlpAcertoTEF.AcertoTEF_Id
                 WHERE AlpAcertoTEF.ALP_Id = :Alp_Id
                 ORDER BY AlpAcertoTEF.Id
                 LIMIT 1) AS Comprovante,
               (SELECT AcertoTEF.Comprovante2Via
                  FROM ALPPlanoAcerto
                  JOIN PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = ALPPlanoAcerto.PlanoAcerto_Id
                  JOIN AcertoTEF ON AcertoTEF.Id = PlanoAcertoTef.AcertoTEF_Id
                 WHERE ALPPlanoAcerto.ALP_Id = :Alp_Id
                 ORDER BY ALPPlanoAcerto.Id, PlanoAcertoTef.Id
                 LIMIT 1) AS SegundaVia)"),
                               {{"Alp_Id", Alp_Id}});
    TComprovanteAlp r;
    // The existence of the row is tested, not its text: a receipt row with a NULL ComprovanteTEF
    // still wins, and the other sources are not consulted.
    if (q->FieldByName("TemRecebimento").AsInteger() != 0)
        r.Texto = q->FieldByName("Recebimento").AsString();
    else if (!q->FieldByName("Comprovante").IsNull())
        r.Texto = q->FieldByName("Comprovante").AsString();
    else {
        r.Texto = q->FieldByName("SegundaVia").AsString();
        // Set even when no source had a text; the empty text then yields no line parameters.
        r.SegundaVia = true;
    }
    return r;
}

QString PrepararComprovanteAlp(const QString& Texto)
{
    QString t = Texto;
    t.replace(QLatin1Char('{'), QLatin1Char(' '));
    t.replace(QLatin1Char('}'), QLatin1Char(' '));
    // The 22-character label becomes 17 blanks, so whatever follows it on the same line moves five
    // columns left.
    t.replace(QStringLiteral("2a VIA-ESTABELECIMENTO"), QString(17, QLatin1Char(' ')), Qt::CaseInsensitive);
    return t;
}

// The numbering depends on the source: second-copy lines start at P0 and keep their case, while
// the other texts are split at backslashes, start at P1 and are put in upper case. The report's
// parameters must match both schemes.
std::vector<TParametroRelatorio> ParametrosReciboAlp(int Alp_Id, const TComprovanteAlp& Comprovante)
{
    std::vector<TParametroRelatorio> p{{QStringLiteral("Alp_Id"), Variant(Alp_Id)}};
    const QString texto = PrepararComprovanteAlp(Comprovante.Texto);
    if (Comprovante.SegundaVia) {
        const QStringList linhas = confirmacao_alp::linhasDe(texto);
        for (qsizetype i = 0; i < linhas.size(); ++i)
            p.push_back({QStringLiteral("P") + QString::number(i), Variant(linhas[i])});
        return p;
    }
    QString resto = texto;
    // "ab\cd" gives P1 = "AB" and P2 = "CD". Two backslashes in a row give an empty parameter, but
    // a final one adds none, because the loop stops once nothing is left.
    for (int n = 1; !resto.isEmpty(); ++n) {
        const qsizetype corte = resto.indexOf(QLatin1Char('\\'));
        const QString pedaco = corte < 0 ? resto : resto.left(corte);
        resto = corte < 0 ? QString() : resto.mid(corte + 1);
        p.push_back({QStringLiteral("P") + QString::number(n), Variant(pedaco.toUpper())});
    }
    return p;
}

void ImprimirAlp(int Alp_Id)
{
    using namespace confirmacao_alp;
    SqlConnection& c = DM->Connection;
    // An id of zero or less skips the query; the default TAlp has Existe false and gets the same
    // refusal as an unknown voucher.
    const TAlp alp = Alp_Id > 0 ? alpModelo::LerAlp(c, Alp_Id) : TAlp();
    if (!alp.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    // Tests the flag, not Situacao(), so a refunded voucher that keeps its confirmation flag can
    // still be printed.
    if (!alp.Confirmada)
        RaiseError(SRegistroNaoConfirmado);
    TRSClientZeos rs;
    rs.setConnection(&c);
    rs.setRelatorio(RelatorioRecibo);
    for (const TParametroRelatorio& p : ParametrosReciboAlp(Alp_Id, LerComprovanteAlp(c, Alp_Id))) {
        // The voucher id is the only integer parameter; the receipt lines go as text.
        if (p.Nome == QLatin1String("Alp_Id"))
            rs.ParamByName(p.Nome).setAsInteger(p.Valor.toInt());
        else
            rs.ParamByName(p.Nome).setAsString(p.Valor.toString());
    }
    rs.Execute();
}
