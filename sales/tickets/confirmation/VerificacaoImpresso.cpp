/*
 * Decides whether a typed printed form and the ticket stored under its key may go through a manual
 * confirmation, and refuses by raising on the first failed check. Page refusals travel as
 * EParametroConfirmacao with the control to fix, while form and ticket refusals are plain errors.
 * The class keeps no state: the TImpresso filled by VerificarImpresso is handed by the caller to
 * VerificarPassagemDigitada, together with the row from LerPassagemDigitada. That order matters,
 * because the ticket decision reads the form's SubTipo and Utilizado. Database access, rights and
 * parameters come from the shared DM and GetParametro.
 */
#include "VerificacaoImpresso.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "uParametro.h"

#include <algorithm>

namespace verificacaoImpresso {
namespace {

// The placeholders are filled by position, %s for text and %d for a number, so a reworded message
// must keep their count, order and kind in step with the arguments at its call.
const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");
const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");
const QString SFuncionarioNaoCadastrado = QStringLiteral("Funcionário não cadastrado ou indisponível: %s");
const QString SSeccionamentoNaoAutorizado = QStringLiteral("Seccionamento não autorizado para confirmar passagem.");
const QString SManualIndisponivel =
    QStringLiteral("Confirmação de passagem manual não disponível.\rPassagem do tipo BP-e, Voucher ou Contingência!");
const QString SBloqueioVenda = QStringLiteral("Operação não permitida!\rTipo de passagem com bloqueio para venda.");

// The form messages that end in Número take company, model, series and number in exactly this
// order, which lets VerificarEstoqueImpresso pass one shared argument list to several of them.
const QString SImpressoNaoCadastrado =
    QStringLiteral("Impresso não cadastrado ou indisponível.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
const QString SImpressoNaoPassagem = QStringLiteral(
    "Operação não permitida porque o impresso não é passagem.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
const QString SImpressoDeficiente = QStringLiteral("Não é possivel confirmar este tipo de impresso.");
const QString SImpressoInformatizado = QStringLiteral("Operação não permitida com impresso informatizado.");
const QString SImpressoVencido = QStringLiteral(
    "Impresso vencido!\rEmpresa: %s, Modelo: %s, Série: %s.\r\rEntre em contato com o departamento de impressos!");
const QString SImpressoCancelado = QStringLiteral(
    "Operação não permitida porque o impresso está cancelado.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
const QString SImpressoIndisponivel =
    QStringLiteral("Impresso não disponível. Contate a conferência.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
const QString SImpressoEmTransito = QStringLiteral(
    "Operação não permitida porque o impresso está em trânsito.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
// Unlike its neighbours this one takes the number first and then the section that holds the form.
const QString SImpressoOutroSeccionamento =
    QStringLiteral("O impresso número %d está disponível para o seccionamento %s.");
const QString SImpressoConexao =
    QStringLiteral("Operação não permitida com impresso utilizado em conexão de horários.\r"
                   "Empresa: %s, Modelo: %s, Série: %s, Número: %d.");

const QString SVendaNaoConfirmada =
    QStringLiteral("Venda não confirmada!\r\nFavor confirmar a venda para marcar o bilhete.");
const QString SAgenteNaoInformado =
    QStringLiteral("A passagem %d não pode ser confirmada porque o agente emitente não foi informado.");
const QString SRequisitada = QStringLiteral("Operação não permitida.") + QStringLiteral("\r")
                             + QStringLiteral("Passagens requisitadas ainda devem ser confirmadas pelo ZVD.");
const QString SPassagemNaoEncontrada = QStringLiteral("Passagem não encontrada no sistema.");
const QString SExcessoBagagem = QStringLiteral("A passagem %d não pode ser confirmada porque é de excesso de bagagem.");
const QString SGratuidade = QStringLiteral("A passagem informada não pode ser confirmada porque é uma gratuidade.\r"
                                           "Para realizar esta operação confirme a passagem a qual ela foi vinculada.");
const QString SJaMarcada = QStringLiteral("A passagem %d não pode ser confirmada porque já está marcada.");
const QString SVencida =
    QStringLiteral("Marcação não permitida!\rA passagem %d emitida em %s encontra-se vencida.\rValidade de um ano.");
const QString SNaoEmbarcada =
    QStringLiteral("A passagem %d não pode ser confirmada porque é uma passagem não embarcada.");
const QString SEmAberto =
    QStringLiteral("A passagem %d não pode ser confirmada. \rUse a \"substituição de passagem\".");

// Formats the message and throws it with the control to focus. Being noreturn, it lets callers
// carry on after the test without an else or a return.
[[noreturn]] void recusar(TCampoParametro campo, const QString& fmt, std::initializer_list<Variant> args)
{
    throw EParametroConfirmacao(campo, Format(fmt, args));
}

// Used for comparing models only. Lookups receive the trimmed model in the case it was typed.
QString modeloMaiusculo(const QString& Modelo)
{
    return Modelo.trimmed().toUpper();
}

// A prefix test, so "ecf", "ECF" and "ECF2" all count. Such models skip the printed-form lookup
// and are judged on the stored ticket alone.
bool ehECF(const QString& Modelo)
{
    return modeloMaiusculo(Modelo).startsWith(QLatin1String("ECF"));
}

} // namespace
} // namespace verificacaoImpresso

using namespace verificacaoImpresso;

// ---- The parameters page

QString TVerificacaoImpresso::ModeloValidado(const QString& Modelo)
{
    // The comparison ignores case, so "conexão" also becomes "CONEXAO". Any other model comes back
    // trimmed but with its case kept.
    const QString m = Modelo.trimmed();
    return m.compare(QStringLiteral("CONEXÃO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CONEXAO") : m;
}

// Recognises only the spelling without the tilde, so the model should have passed through
// ModeloValidado first.
bool TVerificacaoImpresso::ModeloConexao(const QString& Modelo)
{
    return modeloMaiusculo(Modelo) == QLatin1String("CONEXAO");
}

// Stops at the first refusal, so the user is shown one problem at a time. The order also protects
// later steps: codes are looked up only after they are known to be filled, and the stored ticket
// is read last.
QString TVerificacaoImpresso::ValidarParametros(const TParametrosConfirmacao& P)
{
    using C = TCampoParametro;
    const QString empresa = P.Empresa_Codigo.trimmed();
    if (empresa.isEmpty())
        recusar(C::Empresa, SCampoEmBranco, {P.RotuloEmpresa});
    if (DM->Empresa_NomeUsual(empresa).isEmpty())
        recusar(C::Empresa, SEmpresaNaoCadastrada, {empresa});
    // The rows hold references into P, which outlives the loop, so nothing is copied. Their order
    // is the order in which blank fields are reported.
    const struct {
        C campo;
        const QString& valor;
        const QString& rotulo;
    } obrigatorios[] = {{C::Modelo, P.Modelo, P.RotuloModelo},
                        {C::Serie, P.Serie, P.RotuloSerie},
                        {C::Bilhete, P.Bilhete, P.RotuloBilhete},
                        {C::Agencia, P.Agencia_Codigo, P.RotuloAgencia}};
    for (const auto& o : obrigatorios)
        if (o.valor.trimmed().isEmpty())
            recusar(o.campo, SCampoEmBranco, {o.rotulo});
    // The lookup is given the sector restriction from DM, and an empty name counts as an unknown
    // or unavailable agency.
    const QString agencia = P.Agencia_Codigo.trimmed();
    if (DM->Seccionamento_Nome(agencia, DM->RestringirSetor()).isEmpty())
        recusar(C::Agencia, SAgenciaNaoCadastrada, {agencia});
    if (!P.DataVendaInformada)
        recusar(C::DataVenda, SCampoEmBranco, {P.RotuloDataVenda});
    // The agent is optional at this point: blank passes, and only a filled code must resolve to a
    // name. Whether a blank agent is acceptable is settled in VerificarPassagemDigitada, once the
    // stored operator is known.
    const QString agente = P.Agente_CodigoZVD.trimmed();
    if (!agente.isEmpty() && DM->Funcionario_NomeUsual(QString(), agente).isEmpty())
        recusar(C::Agente, SFuncionarioNaoCadastrado, {agente});
    // The agency cannot be blank here. That matters, because a text search for an empty code would
    // match whatever the parameter holds and refuse everyone.
    if (GetParametro().AsString(QStringLiteral("SeccNaoConfPassagem")).contains(agencia))
        recusar(C::Agencia, SSeccionamentoNaoAutorizado, {});
    const QString modelo = modeloMaiusculo(P.Modelo);
    // "CONEXAO" itself begins with "CON", so it has to be exempted before the prefix test. "CON1"
    // and "BPE2" are refused by prefix, while "VOUCHER" must match whole. An accented "CONEXÃO"
    // would also fall under the "CON" prefix, hence the need to run ModeloValidado beforehand.
    if (modelo != QLatin1String("CONEXAO")
        && (modelo.startsWith(QLatin1String("BPE")) || modelo == QLatin1String("VOUCHER")
            || modelo.startsWith(QLatin1String("CON"))))
        recusar(C::Modelo, SManualIndisponivel, {});

    // A partial benefit ticket already stored keeps its kind.
    bool ok = false;
    // A number that does not parse is not refused here; it just means there is no stored ticket to
    // take a preset from.
    const int numero = P.Bilhete.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    // A fare of zero, which is also what a null fare is read as, gives no preset. A stored "11"
    // with a fare of 25.00 fixes "Idoso parcial"; the same code with fare 0 fixes nothing.
    const TPassagemDigitada p = LerPassagemDigitada(empresa, P.Modelo, P.Serie, numero);
    if (!p.Existe || p.Tarifa <= Currency())
        return QString();
    // The returned texts must stay identical to the items built by TiposBilhete, since they name
    // an entry of that list.
    if (p.TipoBilh == QLatin1String("11"))
        return QStringLiteral("Idoso parcial");
    if (p.TipoBilh == QLatin1String("10"))
        return QStringLiteral("Jovem");
    if (p.TipoBilh == QLatin1String("18"))
        return QStringLiteral("Estudante parcial");
    return QString();
}

// Raises on the model control, like the page's other model refusals.
void TVerificacaoImpresso::VerificarBloqueioBPe(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                                const QString& Agencia_Codigo)
{
    // The whole "CON" prefix is let through here, connection model included; ValidarParametros has
    // its own answer for the other models with that prefix.
    if (modeloMaiusculo(Modelo).startsWith(QLatin1String("CON")))
        return;
    // All three conditions must hold. The parameter is tested first, so with the block switched
    // off neither the company's BP-e status nor the product is looked up.
    if (GetParametro().AsBoolean(QStringLiteral("BloqueioManualInformatizadoEmBpe"))
        && DM->BPeHabilitado_EmpresaSeccionamento(Empresa, Agencia_Codigo)
        && DM->VerificarImpressoComBloqueioDeVenda(Empresa, Modelo.trimmed(), Serie.trimmed()))
        throw EParametroConfirmacao(TCampoParametro::Modelo, SBloqueioVenda);
}

// The caller owns the returned query, which is already open and carries its column captions and
// widths for display.
std::unique_ptr<TKyZReadOnlyQuery> TVerificacaoImpresso::AcoesPromocionais(const QString& Agencia_Codigo)
{
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT VendaBilhete.Id,
               TipoBilhete.Codigo AS TipoBilhete_Codigo,
               TipoBilhete.Descricao AS TipoBilhete_Descricao
          FROM VendaBilhete
          JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id
         WHERE VendaBilhete.MenuVendaTipo = "Menu como Ação Promocional"
           AND Func_VendaBilheteFrequencia(VendaBilhete.Id, CURRENT_DATE, :Agencia_Codigo) = 1
         ORDER BY TipoBilhete.Codigo, TipoBilhete.Descricao)"),
                         {{"Agencia_Codigo", Agencia_Codigo.trimmed()}});
    q->FieldByName("TipoBilhete_Codigo").setDisplayLabel(QStringLiteral("Código"));
    q->FieldByName("TipoBilhete_Codigo").setDisplayWidth(6);
    q->FieldByName("TipoBilhete_Descricao").setDisplayLabel(QStringLiteral("Descrição"));
    q->FieldByName("TipoBilhete_Descricao").setDisplayWidth(40);
    // The Id stays in the result for the code that takes the chosen row, but is hidden from the
    // user.
    q->FieldByName("Id").setVisible(false);
    return q;
}

// ---- Printed forms

void TVerificacaoImpresso::VerificarImpresso(const QString& Empresa, const QString& Modelo, int Numero,
                                             const QString& Serie, const QString& Agencia_Codigo, bool LinhaConexao,
                                             TImpresso& Impresso)
{
    // Models starting with "ECF" leave with Impresso untouched. VerificarPassagemDigitada later
    // sets its Utilizado from the stored row.
    if (ehECF(Modelo))
        return;
    const QString empresa = Empresa.trimmed(), modelo = Modelo.trimmed(), serie = Serie.trimmed();
    // The lookup fills a local first, so the caller's form is not changed when nothing is found.
    TImpresso i;
    if (!DM->ExisteImpresso(empresa, modelo, serie, Numero, i))
        RaiseErrorFmt(SImpressoNaoCadastrado, {empresa, modelo, serie, Numero});
    // Assigned before the remaining checks, so after a later refusal the caller still holds the
    // form that was found.
    Impresso = i;
    VerificarTipoImpresso(i, QStringLiteral("Passagem"));
    // The connection model and the courtesy subtype each go through a right of their own. The
    // first depends on the typed model, the second on the product's subtype.
    if (modeloMaiusculo(modelo) == QLatin1String("CONEXAO"))
        DM->ActionList.VerificarPermissao(QStringLiteral("actConfirmarPassagemConexao"));
    if (i.SubTipo == QLatin1String("Cortesia"))
        DM->ActionList.VerificarPermissao(QStringLiteral("actMarcarPassagemCortesia"));
    if (i.SubTipo == QLatin1String("Deficiente"))
        RaiseError(SImpressoDeficiente);
    // The one computerised series still confirmed by hand.
    const bool excecao =
        empresa == QLatin1String("00016") && modelo == QLatin1String("701") && serie == QLatin1String("D-1");
    // Only an unused computerised form is stopped. Once used it passes, and the decision moves to
    // the ticket stored under it.
    if (!i.Utilizado && i.Informatizado && !excecao)
        RaiseError(SImpressoInformatizado);
    // A true result from ValidadeImpresso is treated as expired, despite how the name reads. The
    // right is asked first, so users who hold it skip the lookup.
    if (!DM->ActionList.Permitido("actPermitirUsarImpressoVencido")
        && DM->ValidadeImpresso(empresa, modelo, serie, Numero))
        RaiseErrorFmt(SImpressoVencido, {empresa, modelo, serie});
    // The stock check must stay first in this condition, because its refusals have to run for
    // every row, connection or not. Moving LinhaConexao ahead of it would skip them for ordinary
    // rows. The connection refusal itself needs a form within stock that is already used.
    if (VerificarEstoqueImpresso(i, Agencia_Codigo) && i.Utilizado && LinhaConexao)
        RaiseErrorFmt(SImpressoConexao, {empresa, modelo, serie, Numero});
}

// The message takes the key from the form found rather than from the typed values. Caixa lets a
// caller accept the type in another letter case.
void TVerificacaoImpresso::VerificarTipoImpresso(const TImpresso& Impresso, const QString& Tipo,
                                                 Qt::CaseSensitivity Caixa)
{
    const TImpresso& i = Impresso;
    if (i.Tipo.compare(Tipo, Caixa) != 0)
        RaiseErrorFmt(SImpressoNaoPassagem, {i.Empresa_Codigo, i.Modelo_Codigo, i.Serie_Codigo, i.Bilhete_Numero});
}

bool TVerificacaoImpresso::VerificarEstoqueImpresso(const TImpresso& Impresso, const QString& Agencia_Codigo)
{
    const TImpresso& i = Impresso;
    // Either flag alone is enough to bring the form under the checks. Controlled but absent from
    // stock is refused just below as not registered; present but not controlled still passes
    // through every later check.
    if (!i.ControlaEstoque && !i.ExisteEstoque)
        return false;
    // The array behind this list lives as long as the variable, so it can be reused by the raises
    // below, but it must not be kept beyond the function.
    const std::initializer_list<Variant> chave = {i.Empresa_Codigo, i.Modelo_Codigo, i.Serie_Codigo, i.Bilhete_Numero};
    if (!i.ExisteEstoque)
        RaiseErrorFmt(SImpressoNaoCadastrado, chave);
    if (i.Cancelado)
        RaiseErrorFmt(SImpressoCancelado, chave);
    if (i.Extraviado || i.Destruido)
        RaiseErrorFmt(SImpressoIndisponivel, chave);
    // Transit and holder matter only before use. An unused form held by section "0101" is refused
    // at agency "0202", whereas a used one passes, so a ticket can be marked away from the section
    // that holds its form.
    if (!i.Utilizado) {
        if (i.EmTransito)
            RaiseErrorFmt(SImpressoEmTransito, chave);
        if (i.Seccionamento_Codigo != Agencia_Codigo.trimmed())
            RaiseErrorFmt(SImpressoOutroSeccionamento, {i.Bilhete_Numero, i.Seccionamento_Codigo});
    }
    return true;
}

// Looks only at the number just before the typed one. Typing 105 examines form 104 and logs when
// that one is in stock, unused and held by the same agency; a larger gap further back goes
// unnoticed.
bool TVerificacaoImpresso::RegistrarForaSequencia(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                                  const QString& Numero, const QString& Agencia_Codigo,
                                                  bool SemSequencia)
{
    if (SemSequencia)
        return false;
    bool ok = false;
    const int numero = Numero.trimmed().toInt(&ok);
    // Number 1 has no predecessor, and text that is not a number is left to the other checks.
    if (!ok || numero <= 1)
        return false;
    TImpresso anterior;
    // The lookup must come first, since the flags after it are meaningful only for a form that was
    // found.
    if (!DM->ExisteImpresso(Empresa.trimmed(), Modelo.trimmed(), Serie.trimmed(), numero - 1, anterior)
        || !anterior.ExisteEstoque || anterior.Utilizado || anterior.Cancelado || anterior.EmTransito
        || anterior.Extraviado || anterior.Seccionamento_Codigo != Agencia_Codigo.trimmed())
        return false;
    // The log keeps the values as received, untrimmed, while the lookup above used trimmed ones.
    DM->LogBanco(QStringLiteral("QBX"), QStringLiteral("ConfPassForaSeq"),
                 QStringLiteral("Empresa: ") + Empresa + QStringLiteral(", Modelo: ") + Modelo
                     + QStringLiteral(", Serie: ") + Serie + QStringLiteral(", Bilhete: ") + Numero,
                 QString(), 1);
    return true;
}

// The joins are inner, so an unknown company, model or series code gives no row rather than a
// partial match.
QString TVerificacaoImpresso::SubTipoImpresso(const QString& Empresa, const QString& Modelo, const QString& Serie)
{
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT ProdutoImpresso.SubTipo
          FROM Produto
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE PessoaEmpresa.Codigo = :Empresa
           AND ModeloImpresso.Codigo = :Modelo
           AND SerieImpresso.Codigo = :Serie)"),
                    {{"Empresa", Empresa.trimmed()}, {"Modelo", Modelo.trimmed()}, {"Serie", Serie.trimmed()}})
        .toString();
}

// An empty or unlisted subtype falls through to the general list. The comparisons are
// case-sensitive.
TListaTiposBilhete TVerificacaoImpresso::TiposBilhete(const QString& SubTipo, bool PodeIdosoGratuito)
{
    // An elderly form offers only the free type, whatever PodeIdosoGratuito says; that right
    // matters for the general list alone.
    if (SubTipo == QLatin1String("Idoso"))
        return {{QStringLiteral("Idoso gratuito")}, true};
    // For these subtypes the subtype's own text serves as the item shown.
    for (const char* unico : {"Deficiente", "Cortesia", "Requisitada"})
        if (SubTipo == QLatin1String(unico))
            return {{SubTipo}, true};
    TListaTiposBilhete l;
    l.Itens << QStringLiteral("Normal") << QStringLiteral("Idoso parcial");
    if (PodeIdosoGratuito)
        l.Itens << QStringLiteral("Idoso gratuito");
    l.Itens << QStringLiteral("Jovem") << QStringLiteral("Militar") << QStringLiteral("Estudante parcial");
    return l;
}

TListaTiposBilhete TVerificacaoImpresso::CarregarTiposBilhete(const QString& Empresa, const QString& Modelo,
                                                              const QString& Serie)
{
    // With any code blank the subtype stays empty, which yields the general list without a query.
    const bool preenchidos = !Empresa.trimmed().isEmpty() && !Modelo.trimmed().isEmpty() && !Serie.trimmed().isEmpty();
    return TiposBilhete(preenchidos ? SubTipoImpresso(Empresa, Modelo, Serie) : QString(),
                        DM->ActionList.Permitido("actConfirmarPassagemIdosoGratuito"));
}

// ---- The stored ticket

TPassagemDigitada TVerificacaoImpresso::LerPassagemDigitada(const QString& Empresa, const QString& Modelo,
                                                            const QString& Serie, int Numero)
{
    // The key object supplies the four parameters of the statement, so its padding decides whether
    // the row is found. Raw typed codes should not be bound here directly.
    const TChavePassagem chave = TChavePassagem::De(Empresa, Modelo, Serie, std::int64_t(Numero));
    // The section joins are LEFT so that a ticket with an unknown stop code is still found, only
    // without that name. The two sale subqueries must keep the same ordering, so that the number
    // and the confirmed flag speak of the same first sale item. The expiry is computed on the
    // server's date and includes the anniversary: a ticket sold on 10 March counts as expired from
    // 10 March of the next year.
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Passagem.Id,
               Passagem.Venda,
               Passagem.CodLin,
               Passagem.Viagem,
               Passagem.HorPart,
               Passagem.TipoBilh,
               Passagem.Tarifa,
               IFNULL(Passagem.Poltrona, "") AS Poltrona,
               Passagem.Operador,
               Passagem.CodOrig, Origem.Nome AS Origem_Nome,
               Passagem.CodDes, Destino.Nome AS Destino_Nome,
               Passagem.CodEmb, Embarque.Nome AS Embarque_Nome,
               Passagem.Desemb, Desembarque.Nome AS Desembarque_Nome,
               (SELECT VendaItem.Venda_Id FROM VendaItem WHERE VendaItem.MVDQA50_Id = Passagem.Id
                 ORDER BY VendaItem.Id LIMIT 1) AS Venda_Id,
               (SELECT Venda.Confirmada FROM VendaItem JOIN Venda ON Venda.Id = VendaItem.Venda_Id
                 WHERE VendaItem.MVDQA50_Id = Passagem.Id ORDER BY VendaItem.Id LIMIT 1) AS Venda_Confirmada,
               IFNULL((SELECT PassagemVinculo.Passagem_Id_Vinculada FROM QBX.PassagemVinculo
                        WHERE PassagemVinculo.Passagem_Id_Principal = Passagem.Id
                        ORDER BY PassagemVinculo.Id LIMIT 1), 0) AS PassagemVinculada_Id,
               DATE_ADD(Passagem.Venda, INTERVAL 1 YEAR) <= CURRENT_DATE AS Vencida
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
          LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
         WHERE Passagem.Codigo = :Codigo
           AND Passagem.Modelo = :Modelo
           AND Passagem.Serie = :Serie
           AND Passagem.Bilhete = :Bilhete)"),
                               chave.Binds());
    TPassagemDigitada p;
    // With no row the defaults are returned, and Existe false is what tells callers to ignore the
    // other fields.
    if (q->IsEmpty())
        return p;
    const auto texto = [&q](const char* c) { return q->FieldByName(c).AsString(); };
    p.Existe = true;
    p.Id = q->FieldByName("Id").AsInteger();
    p.Venda = q->FieldByName("Venda").AsDateTime();
    p.CodLin = texto("CodLin");
    // Whether the column is null is kept apart from the date, because VerificarPassagemDigitada
    // tells boarded-trip data from an open ticket by these flags and never by the date itself.
    p.ViagemInformada = !q->FieldByName("Viagem").IsNull();
    p.Viagem = q->FieldByName("Viagem").AsDateTime();
    p.HorPartInformada = !q->FieldByName("HorPart").IsNull();
    p.HorPart = q->FieldByName("HorPart").AsDateTime();
    p.TipoBilh = texto("TipoBilh");
    p.Tarifa = q->FieldByName("Tarifa").IsNull() ? Currency() : q->FieldByName("Tarifa").AsCurrency();
    // A blank or non-numeric seat becomes 0, which means not marked; "07" becomes 7.
    p.Poltrona = texto("Poltrona").trimmed().toInt();
    // Trimmed so that a column holding only spaces counts as no operator in the agent check.
    p.Operador = texto("Operador").trimmed();
    p.Origem_Codigo = texto("CodOrig");
    p.Origem_Nome = texto("Origem_Nome");
    p.Destino_Codigo = texto("CodDes");
    p.Destino_Nome = texto("Destino_Nome");
    p.Embarque_Codigo = texto("CodEmb");
    p.Embarque_Nome = texto("Embarque_Nome");
    p.Desembarque_Codigo = texto("Desemb");
    p.Desembarque_Nome = texto("Desembarque_Nome");
    p.Venda_Id = q->FieldByName("Venda_Id").IsNull() ? 0 : q->FieldByName("Venda_Id").AsInteger();
    // A null flag reads as not confirmed, so a ticket whose sale has no value here is refused.
    p.VendaConfirmada =
        !q->FieldByName("Venda_Confirmada").IsNull() && q->FieldByName("Venda_Confirmada").AsInteger() != 0;
    p.PassagemVinculada_Id = q->FieldByName("PassagemVinculada_Id").AsInteger();
    // Without a sale date the expression is null and the ticket counts as not expired.
    p.Vencida = !q->FieldByName("Vencida").IsNull() && q->FieldByName("Vencida").AsInteger() != 0;
    return p;
}

// Works on what was already read and queries no ticket itself. Tests that apply to both paths come
// first, then the new-ticket path returns early, and the rest concerns a stored ticket whose form
// is used.
TDecisaoPassagem TVerificacaoImpresso::VerificarPassagemDigitada(const TPassagemDigitada& Passagem, TImpresso& Impresso,
                                                                 const QString& Modelo, int Numero, bool AgenteVazio)
{
    // Placed before the split so that an unconfirmed sale also stops a row that would otherwise be
    // treated as new.
    if (Passagem.Existe && Passagem.Venda_Id > 0 && !Passagem.VendaConfirmada)
        RaiseError(SVendaNaoConfirmada);
    // Must run before Nova is computed, because VerificarImpresso left this flag unset for these
    // models. Afterwards Nova simply means that the row does not exist.
    if (ehECF(Modelo))
        Impresso.Utilizado = Passagem.Existe;
    TDecisaoPassagem d;
    // A stored row alone is not enough: with its form still unused the ticket is handled as new,
    // and its type, seat and dates are not examined.
    d.Nova = !Passagem.Existe || !Impresso.Utilizado;
    if (d.Nova) {
        // There is no stored operator to fall back on here, so the agent must be typed. This comes
        // before the other new-ticket refusals and is therefore the message shown when several
        // apply.
        if (AgenteVazio)
            RaiseErrorFmt(SAgenteNaoInformado, {Numero});
        if (Impresso.SubTipo == QLatin1String("Requisitada"))
            RaiseError(SRequisitada);
        // A ticket of these models can only be marked when it is already stored, never entered as
        // new.
        if (ehECF(Modelo))
            RaiseError(SPassagemNaoEncontrada);
        // Not a refusal: the flag asks the screen for an authorisation, and the right lifts that
        // request.
        d.PedirCortesia = Impresso.SubTipo == QLatin1String("Cortesia")
                          && !DM->ActionList.Permitido("actConfirmarCortesiaSemAutorizacao");
        return d;
    }
    d.Requisitada = Passagem.TipoBilh == QLatin1String("02");
    if (Passagem.TipoBilh == QLatin1String("13"))
        RaiseErrorFmt(SExcessoBagagem, {Numero});
    if (Passagem.TipoBilh == QLatin1String("08"))
        RaiseError(SGratuidade);
    // Seat 0 is the unmarked state, so any positive seat means that the ticket was marked before.
    if (Passagem.Poltrona > 0)
        RaiseErrorFmt(SJaMarcada, {Numero});
    if (!DM->ActionList.Permitido("actMarcarPassagemVencida") && Passagem.Vencida)
        RaiseErrorFmt(SVencida, {Numero, FormatDateTime(QStringLiteral("dd/mm/yyyy"), Passagem.Venda)});
    // Trip and departure must both be stored for this refusal, and both be absent for the
    // open-ticket one below. A row with only one of them passes both tests. Each refusal is lifted
    // by a right of its own.
    if (!DM->ActionList.Permitido("actMarcarPassagemNaoEmbarcada") && Passagem.ViagemInformada
        && Passagem.HorPartInformada)
        RaiseErrorFmt(SNaoEmbarcada, {Numero});
    if (!DM->ActionList.Permitido("actMarcarPassagemEmAberto") && !Passagem.ViagemInformada
        && !Passagem.HorPartInformada)
        RaiseErrorFmt(SEmAberto, {Numero});
    // On this path the stored operator is enough; the error comes only when that and the agent
    // field are both empty.
    if (Passagem.Operador.isEmpty() && AgenteVazio)
        RaiseErrorFmt(SAgenteNaoInformado, {Numero});
    d.UsarParadasRegistradas = true;
    return d;
}

// The typed number counts itself, hence the + 1. With a range ending at 120, number 115 gives 6,
// number 100 gives 21 cut to 10, and number 130 gives -9 raised to 1.
int TVerificacaoImpresso::MaxMarcacaoPoltrona(int NumeroFinal, int Numero)
{
    // A number past the range's end (a form outside stock control) still takes its own seat; zero
    // would lift the dialog's limit altogether.
    return std::clamp(NumeroFinal - Numero + 1, 1, 10);
}

// Takes the end of the product's range from DM and leaves the arithmetic to the other overload.
int TVerificacaoImpresso::MaxMarcacaoPoltrona(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                              int Numero)
{
    return MaxMarcacaoPoltrona(DM->ImpressoIntervalo(Empresa.trimmed(), Modelo.trimmed(), Serie.trimmed()).NumeroFinal,
                               Numero);
}
