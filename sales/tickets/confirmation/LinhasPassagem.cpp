/*
 * Turns the seats marked on a sales screen into ticket lines of a client dataset and keeps their
 * totals in step while fares and discounts are typed. Montar drives the build: it checks the
 * seats, advances a running ticket key and has montarLinha append a line per marking, filled
 * either from a stored ticket or by precificar. Both routes meet again in CalcularTotais, which
 * the text handlers of the fare and limit discount also call after an edit. CriarCamposPassagem
 * has to run before LigarRegrasPassagem, since the handlers are attached to the fields it creates.
 * A line's rules read back what the build left in it, above all TarifaPadrao, the fare against
 * which later typing is compared.
 */
#include "LinhasPassagem.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDescontoTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "VerificacaoVenda.h"
#include "uEvento.h"
#include "uParametro.h"

#include <QAction>

#include <algorithm>
#include <map>

namespace {

const QString SLpLiquida = QStringLiteral("Líquida");
const QString SLpCheia = QStringLiteral("Cheia");

// CalcularTotais subtracts exactly these fields and TarifaTelaSetText clears exactly these, so a
// further kind of discount has to be listed here to take part in either.
const char* const LpCamposDesconto[] = {"DescontoRecurso", "DescontoEfetivo", "DescontoAutorizado", "DescontoLimite"};

Currency lpDinheiro(const DataSet& ds, const char* nome)
{
    return ds.FieldByName(nome).AsCurrency();
}

void lpAtribuir(DataSet& ds, const char* nome, Currency valor)
{
    ds.FieldByName(nome).setAsCurrency(valor);
}

void lpTexto(DataSet& ds, const char* nome, const QString& valor)
{
    ds.FieldByName(nome).setAsString(valor);
}

// PrefixoANTT wins and Prefixo stands in when it is NULL. If a line has several prefixes for the
// category, the lowest PrefixoLinha.Id decides, which keeps the answer the same from one call to
// the next.
const QString SLpPrefixo = QStringLiteral(R"(
    SELECT IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo) AS Prefixo
      FROM Linha
      JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
      JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
      JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
     WHERE Linha.Codigo = :Linha
       AND TipoVeiculo.CategoriaZVD = :Categoria
     ORDER BY PrefixoLinha.Id
     LIMIT 1)");

// The stored ticket with its discounts summed per kind; DescontoItem keeps model and series
// trimmed, the ticket row padded.
const QString SLpPassagemRegistrada = QStringLiteral(R"(
    SELECT MVDQA50.Id, MVDQA50.Viagem, MVDQA50.HorPart, MVDQA50.Venda,
           DATE_ADD(MVDQA50.Venda, INTERVAL 1 YEAR) <= CURRENT_DATE AS Vencida,
           MVDQA50.Poltrona, MVDQA50.TipoBilh, MVDQA50.SitBilh, MVDQA50.NomePass, MVDQA50.Fone, MVDQA50.NumDoc,
           MVDQA50.OrgExp, MVDQA50.CodEmb, MVDQA50.Desemb, MVDQA50.Tarifa,
           IFNULL(Descontos.Recurso, 0) AS DescontoRecurso,
           IFNULL(Descontos.Efetivo, 0) AS DescontoEfetivo,
           IFNULL(Descontos.Autorizado, 0) AS DescontoAutorizado,
           IFNULL(Descontos.Limite, 0) AS DescontoLimite,
           MVDQA50.Seguro, MVDQA50.TaxaEmb, MVDQA50.Pedagio, MVDQA50.Balsa, MVDQA50.DataCaixa,
           IFNULL(MVDQA50.MotViag, 0) AS MotViag
      FROM RoDaz.MVDQA50
     CROSS JOIN (SELECT SUM(IF(Tipo = "Recurso", ValorDesconto, 0)) AS Recurso,
                        SUM(IF(Tipo = "Efetivo", ValorDesconto, 0)) AS Efetivo,
                        SUM(IF(Tipo = "Autorizado", ValorDesconto, 0)) AS Autorizado,
                        SUM(IF(Tipo = "Limite", ValorDesconto, 0)) AS Limite
                   FROM RoDaz.DescontoItem
                  WHERE Empresa = :Codigo
                    AND Modelo = TRIM(:Modelo)
                    AND Serie = TRIM(:Serie)
                    AND Bilhete = :Bilhete) AS Descontos
     WHERE MVDQA50.Codigo = :Codigo
       AND MVDQA50.Modelo = :Modelo
       AND MVDQA50.Serie = :Serie
       AND MVDQA50.Bilhete = :Bilhete)");

// The comparison in TipoDocumentoExibido is exact, so a type stored in another case or spelling is
// not found here.
const QStringList LpTiposDocumento = {QStringLiteral("RG"), QStringLiteral("CNH"), QStringLiteral("CTPS"),
                                      QStringLiteral("PASSAPORTE"), QStringLiteral("OUTROS")};

// Looks at the first three characters after trimming and ignores case, so " ecf2" matches as well
// as "ECF".
bool lpModeloECF(const QString& Modelo)
{
    return Modelo.trimmed().left(3).compare(QLatin1String("ECF"), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- The fields and their rules ----

void CriarCamposPassagem(TKyClientDataSet& cdsPassagem)
{
    // The fare fields have separate roles: TarifaTela is shown and edited, TarifaPadrao remembers
    // the fare the line was built with, TarifaGravar is the one kept for the ticket, TarifaLiquida
    // is what the discounts leave, and TarifaReal takes the lookup's TarifaSemCalculo.
    cdsPassagem.Criar({
        {"Viagem_Id", ftInteger},
        {"Empresa_Codigo", ftString, 5},
        {"Bilhete_Empresa", ftString, 5},
        {"Bilhete_Modelo", ftString, 10},
        {"Bilhete_Serie", ftString, 5},
        {"Bilhete_Numero", ftInteger, 0, "Bilhete", 8},
        {"Linha_Codigo", ftString, 5},
        {"Linha_Descricao", ftString, 65},
        {"Sentido", ftString, 5},
        {"Prefixo", ftString, 15},
        {"Categoria_Codigo", ftString, 2},
        {"Origem_Codigo", ftString, 4},
        {"Destino_Codigo", ftString, 4},
        {"Embarque_Codigo", ftString, 4},
        {"Desembarque_Codigo", ftString, 4},
        {"Origem_Nome", ftString, 30},
        {"Destino_Nome", ftString, 30},
        {"Embarque_Nome", ftString, 30},
        {"Desembarque_Nome", ftString, 30},
        {"PoltronaEspecial", ftString, 100},
        {"DataHoraSaida", ftDateTime, 0, "Saída", 10},
        {"DataHoraViagem", ftDateTime, 0, "Viagem", 10},
        {"DataVenda", ftDate, 0, "Data da venda", 10},
        {"Poltrona", ftInteger, 0, "Poltrona", 2},
        {"Passageiro_Nome", ftString, 30, "Nome do passageiro", 30},
        {"Passageiro_Telefone", ftString, 15, "Telefone", 15},
        {"Passageiro_OrgaoExp", ftString, 10, "Tipo de documento", 10},
        {"Passageiro_RG", ftString, 15, "Número do documento", 15},
        {"Passageiro_CPF", ftString, 14, "CPF", 14},
        {"MotivoViagem", ftString, 45},
        {"TarifaTela", ftCurrency, 0, "TarifaTela", 8},
        {"TarifaPadrao", ftCurrency, 0, nullptr, 8},
        {"TarifaGravar", ftCurrency, 0, nullptr, 8},
        {"TarifaLiquida", ftCurrency, 0, "Tarifa líquida", 8},
        {"TarifaReal", ftCurrency, 0, nullptr, 8},
        {"TarifaTipo", ftString, 15},
        {"RecursoTipo", ftString, 15},
        {"DescontoRecurso", ftCurrency, 0, "Desc. recurso", 8},
        {"DescontoEfetivo", ftCurrency, 0, "Desc. efetivo", 8},
        {"DescontoAutorizado", ftCurrency, 0, "Desc. autorizado", 8},
        {"DescontoLimite", ftCurrency, 0, "Desc. limite", 8},
        {"Seguro", ftCurrency, 0, "Seguro", 8},
        {"TaxaEmbarque", ftCurrency, 0, "Taxa emb.", 8},
        {"Adicional", ftCurrency, 0, "Adicionais", 8},
        {"Total", ftCurrency, 0, "Total", 8},
        {"Registrada", ftBoolean},
        {"Semaforo_Id", ftInteger},
    });
    // Seat 5 is shown as "05"; the field itself stays an integer, which is what lines are built
    // with.
    cdsPassagem.FieldByName("Poltrona").setDisplayFormat(QStringLiteral("00"));
    for (const char* nome : {"DataHoraSaida", "DataHoraViagem"})
        cdsPassagem.FieldByName(nome).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // The format goes by data type, so a currency field added to the list above gets two decimals
    // without being named here.
    for (int i = 0; i < cdsPassagem.FieldCount(); ++i) {
        Field& f = cdsPassagem.FieldAt(i);
        if (f.DataType() == ftCurrency)
            f.setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    // Both ways of filling a line supply a figure: precificar writes zero, and the stored ticket's
    // query turns a missing sum into 0.
    cdsPassagem.FieldByName("DescontoLimite").setRequired(true);
}

// AposTotais is copied into the handlers, so it is called long after this function has returned;
// whatever it refers to must live as long as the handlers do.
void LigarRegrasPassagem(TKyClientDataSet& cdsPassagem, std::function<void()> AposTotais)
{
    // The rule runs first, so the callback sees totals already recalculated. If the rule throws,
    // the callback is not reached.
    const auto depois = [AposTotais](void (*regra)(Field&, const QString&)) {
        return [regra, AposTotais](Field& f, const QString& t) {
            regra(f, t);
            if (AposTotais)
                AposTotais();
        };
    };
    cdsPassagem.FieldByName("TarifaTela").OnSetText = depois(&TarifaTelaSetText);
    cdsPassagem.FieldByName("DescontoLimite").OnSetText = depois(&DescontoLimiteSetText);
    // Name and telephone do not enter the totals, so their handlers go without AposTotais.
    cdsPassagem.FieldByName("Passageiro_Nome").OnSetText = [](Field& f, const QString& t) {
        GetEvento().NomePessoaSetText(f, t);
    };
    cdsPassagem.FieldByName("Passageiro_Telefone").OnSetText = [](Field& f, const QString& t) {
        GetEvento().TelefoneSetText(f, t);
    };
}

// The net fare is TarifaTela less the four discounts, and the total adds insurance, boarding tax
// and extras to it. With a fare of 100.00, discounts of 10.00 and 5.00, insurance of 3.00 and tax
// of 2.00, TarifaLiquida becomes 85.00 and Total 90.00. The line is left in edit; posting is up to
// the caller.
void linhasPassagem::CalcularTotais(DataSet& cdsPassagem)
{
    cdsPassagem.EnsureEditing();
    Currency liquida = lpDinheiro(cdsPassagem, "TarifaTela");
    for (const char* desconto : LpCamposDesconto)
        liquida -= lpDinheiro(cdsPassagem, desconto);
    lpAtribuir(cdsPassagem, "TarifaLiquida", liquida);
    lpAtribuir(cdsPassagem, "Total",
               liquida + lpDinheiro(cdsPassagem, "Seguro") + lpDinheiro(cdsPassagem, "TaxaEmbarque")
                   + lpDinheiro(cdsPassagem, "Adicional"));
}

void TarifaTelaSetText(Field& Sender, const QString& Text)
{
    // The text is converted before the line is put in edit, so a conversion that throws leaves the
    // line untouched. Rounding comes first too, so the comparison with TarifaPadrao below works on
    // cents.
    const Currency tarifa = StrToCurr(Text.trimmed()).rounded(2);
    DataSet& ds = *Sender.dataSet();
    ds.EnsureEditing();
    Sender.setAsCurrency(tarifa);
    // The fare typed is the fare the ticket keeps.
    lpAtribuir(ds, "TarifaGravar", tarifa);
    // Discounts belong to the standard fare, so another fare drops them. With a standard fare of
    // 80.00 and a discount of 10.00, typing 75.00 gives a net fare of 75.00; typing 80.00 again
    // gives 80.00, because the discount cleared earlier is not brought back.
    if (tarifa != lpDinheiro(ds, "TarifaPadrao"))
        for (const char* desconto : LpCamposDesconto)
            lpAtribuir(ds, desconto, Currency());
    linhasPassagem::CalcularTotais(ds);
}

void DescontoLimiteSetText(Field& Sender, const QString& Text)
{
    DataSet& ds = *Sender.dataSet();
    ds.EnsureEditing();
    // The field converts the text itself. Fare and other discounts stay as they are; the totals
    // alone follow.
    Sender.setAsString(Text.trimmed());
    linhasPassagem::CalcularTotais(ds);
}

TCamposTarifa HabilitarCamposTarifa(const DataSet& cdsPassagem, const TEstadoConfirmacao& Estado,
                                    bool PodeDigitarTarifa, bool PodeDescontoLimite)
{
    TCamposTarifa r;
    // One reason is enough to lock the fare: a stored ticket, an elderly or courtesy ticket, or a
    // user who may not type fares.
    r.TarifaSomenteLeitura =
        cdsPassagem.FieldByName("Registrada").AsBoolean() || Estado.Idoso() || Estado.Cortesia() || !PodeDigitarTarifa;
    // The limit discount needs an open fare field, so PodeDescontoLimite alone does not unlock it.
    // It also needs the standard fare unchanged and no authorised discount: with a standard fare
    // of 80.00, typing 75.00 closes the field and going back to 80.00 opens it again.
    r.DescontoLimiteEditavel = !r.TarifaSomenteLeitura
                               && lpDinheiro(cdsPassagem, "TarifaTela") == lpDinheiro(cdsPassagem, "TarifaPadrao")
                               && lpDinheiro(cdsPassagem, "DescontoAutorizado") <= Currency() && PodeDescontoLimite;
    return r;
}

std::optional<TExibicaoTarifa> ExibirTarifaPromocional(const DataSet& cdsPassagem)
{
    const auto campo = [&](const char* nome) { return cdsPassagem.FieldByName(nome).AsString(); };
    // When the passenger boards at the origin and leaves at the destination, the fare's own type
    // counts; on a shorter or different stretch the type of the resource discount is used instead.
    const bool trechoInteiro =
        campo("Origem_Codigo") == campo("Embarque_Codigo") && campo("Destino_Codigo") == campo("Desembarque_Codigo");
    const QString tipo = trechoInteiro ? campo("TarifaTipo") : campo("RecursoTipo");
    if (TextEquals(tipo, SLpLiquida))
        return TExibicaoTarifa{true, false, true};
    if (TextEquals(tipo, SLpCheia))
        return TExibicaoTarifa{true, true, false};
    // Neither "Líquida" nor "Cheia": there is no promotional display to give, and the empty result
    // lets the caller tell this from a display with its flags off.
    return std::nullopt;
}

void VerificarLinhaPassagem(DataSet& cdsPassagem, const TEstadoConfirmacao& Estado, bool PassagemRequisitada)
{
    // A stored ticket was sold earlier, so the contract check, which goes by agency and sale date,
    // applies to new lines.
    if (!cdsPassagem.FieldByName("Registrada").AsBoolean())
        DM->VerificarSeccionamentoContrato(Estado.Agencia_Codigo, cdsPassagem.FieldByName("DataVenda").AsDateTime());
    // A requisitioned ticket leaves here, so its fare is neither rounded nor required to be above
    // zero.
    if (PassagemRequisitada)
        return;
    Field& tarifa = cdsPassagem.FieldByName("TarifaTela");
    // Rounding comes before the test, so a fare of 0.004 becomes 0.00 and is refused instead of
    // passing as positive.
    tarifa.setAsCurrency(tarifa.AsCurrency().rounded(2));
    // Tickets for which SemSequencia holds may cost nothing; precificar leaves their fare at zero
    // when there is no contract.
    if (tarifa.AsCurrency() <= Currency() && !Estado.SemSequencia())
        RaiseFieldErrorFmt(&tarifa, QStringLiteral("Valor inválido no campo '%s'"), {tarifa.DisplayLabel()});
}

// Typing a fare takes both the agency's parameter and the user's right to the action; the limit
// discount depends on the agency's parameter alone. The two answers are the permissions
// HabilitarCamposTarifa expects.
TPermissaoTarifa PermissaoTarifa(const QString& Agencia_Codigo)
{
    TPermissaoTarifa r;
    r.PodeDigitarTarifa = GetParametro().AsBoolean(QStringLiteral("DigitarTarifaPassagem"), Agencia_Codigo)
                          && DM->ActionList.Permitido(QStringLiteral("actDigitarTarifaPassagem"));
    r.PodeDescontoLimite = GetParametro().AsBoolean(QStringLiteral("DescontoLimiteManual"), Agencia_Codigo);
    return r;
}

// ---- The stored ticket ----

QString TipoDocumentoExibido(const QString& OrgExp)
{
    // The ticket row holds the passport type in this short form, while the list of types uses the
    // full word. A type that is neither this nor in the list is shown as "RG".
    if (OrgExp == QLatin1String("PASSAP"))
        return QStringLiteral("PASSAPORTE");
    return LpTiposDocumento.contains(OrgExp) ? OrgExp : QStringLiteral("RG");
}

TPassagemRegistrada LerPassagemRegistrada(const TChaveLinha& Chave)
{
    TPassagemRegistrada p;
    // The discount subquery is an aggregate without GROUP BY, so it yields one row even when the
    // ticket has no discounts; the cross join therefore never loses the ticket, and IFNULL turns
    // the empty sums into 0.
    const auto q = KyOpenQuery(DM->Connection, SLpPassagemRegistrada,
                               TChavePassagem::De(Chave.Empresa, Chave.Modelo, Chave.Serie, Chave.Numero).Binds());
    // Existe stays at its initial value here, and montarLinha reads that as a number not yet sold.
    if (q->IsEmpty())
        return p;
    const auto campo = [&](const char* nome) -> Field& { return q->FieldByName(nome); };
    // A NULL date becomes an empty TDateTime. TemViagem and TemHorPart record separately whether
    // the column was filled, which VerificarPassagemRegistrada relies on.
    const auto data = [&](const char* nome) { return campo(nome).IsNull() ? TDateTime() : campo(nome).AsDateTime(); };
    p.Existe = true;
    p.Id = campo("Id").AsInteger();
    p.TemViagem = !campo("Viagem").IsNull();
    p.TemHorPart = !campo("HorPart").IsNull();
    p.Viagem = data("Viagem");
    p.HorPart = data("HorPart");
    p.Venda = data("Venda");
    // The database decides this with its own current date, and the anniversary already counts as
    // expired: a ticket sold on 10 March is expired on 10 March of the following year.
    p.Vencida = campo("Vencida").AsInteger() != 0;
    // The seat is text of two digits now ("05"); an open ticket keeps it empty or NULL.
    p.Poltrona = campo("Poltrona").AsString().trimmed().toInt();
    p.TipoBilh = campo("TipoBilh").AsString();
    p.SitBilh = campo("SitBilh").AsString();
    p.NomePass = campo("NomePass").AsString();
    p.Fone = campo("Fone").AsString();
    p.NumDoc = campo("NumDoc").AsString();
    p.OrgExp = campo("OrgExp").AsString();
    p.CodEmb = campo("CodEmb").AsString();
    p.Desemb = campo("Desemb").AsString();
    p.Tarifa = campo("Tarifa").AsCurrency();
    p.DescontoRecurso = campo("DescontoRecurso").AsCurrency();
    p.DescontoEfetivo = campo("DescontoEfetivo").AsCurrency();
    p.DescontoAutorizado = campo("DescontoAutorizado").AsCurrency();
    p.DescontoLimite = campo("DescontoLimite").AsCurrency();
    p.Seguro = campo("Seguro").AsCurrency();
    p.TaxaEmb = campo("TaxaEmb").AsCurrency();
    p.Pedagio = campo("Pedagio").AsCurrency();
    p.Balsa = campo("Balsa").AsCurrency();
    p.DataCaixa = data("DataCaixa");
    p.MotViag = campo("MotViag").AsInteger();
    return p;
}

// The checks raise at the first one that fails, so their order decides which message the user
// sees. Montar catches the exception just long enough to drop the unfinished line.
void VerificarPassagemRegistrada(const TPassagemRegistrada& Passagem, int Numero, const TMarcacaoLinha& Marcacao)
{
    const TPermissionCatalogue& direitos = DM->ActionList;
    if (Passagem.TipoBilh == QLatin1String("13"))
        RaiseErrorFmt(QStringLiteral("A passagem %d não pode ser confirmada porque é de excesso de bagagem."),
                      {Numero});
    // A seat number means the ticket is already placed on a trip. Past this point the ticket has
    // no seat, a condition the not-boarded check repeats.
    if (Passagem.Poltrona > 0)
        RaiseErrorFmt(QStringLiteral("A passagem %d não pode ser confirmada porque já está marcada."), {Numero});
    // The right to the action lifts this refusal, and the remaining checks still apply.
    if (Passagem.Vencida && !direitos.Permitido(QStringLiteral("actMarcarPassagemVencida")))
        RaiseErrorFmt(QStringLiteral("Marcação não permitida!\rA passagem %d emitida em %s encontra-se vencida.\r"
                                     "Validade de um ano."),
                      {Numero, DateToStr(Passagem.Venda)});
    // A trip and a departure without a seat mark a ticket that was assigned but not travelled.
    // With just one of the two filled in, the ticket counts as open and passes.
    if (Passagem.TemViagem && Passagem.TemHorPart && Passagem.Poltrona <= 0
        && !direitos.Permitido(QStringLiteral("actMarcarPassagemNaoEmbarcada")))
        RaiseErrorFmt(QStringLiteral("A passagem %d não pode ser confirmada porque é uma passagem não embarcada."),
                      {Numero});
    const QString SAlterar = QStringLiteral("Não é permitido alterar %s da passagem %d.");
    // Confirming may choose the trip and the seat but not the stretch: boarding and alighting
    // codes must equal the stored ones. Origin and destination of the marking are not compared.
    if (Passagem.CodEmb != Marcacao.Embarque_Codigo)
        RaiseErrorFmt(SAlterar, {QStringLiteral("o embarque"), Numero});
    if (Passagem.Desemb != Marcacao.Desembarque_Codigo)
        RaiseErrorFmt(SAlterar, {QStringLiteral("o desembarque"), Numero});
}

// ---- Building the lines ----

std::vector<TMarcacaoLinha> MarcacoesNovas(DataSet& cdsMarcacao)
{
    std::vector<TMarcacaoLinha> r;
    if (!cdsMarcacao.Active())
        return r;
    {
        // The inner block ends the guard before the sort, so the dataset has its cursor and its
        // controls back as soon as reading is done.
        const DisabledControls quieto(cdsMarcacao, DisabledControls::RestoreCursor);
        for (cdsMarcacao.First(); !cdsMarcacao.Eof(); cdsMarcacao.Next()) {
            if (!TextEquals(cdsMarcacao.FieldByName("TipoMarcacao").AsString(), QStringLiteral("Nova")))
                continue;
            TMarcacaoLinha m;
            LerAssentoVenda(cdsMarcacao, m);
            r.push_back(m);
        }
    }
    // Montar hands out ticket numbers in this order, so seats marked as 12, 3 and 7 receive
    // consecutive numbers as 3, 7 and 12. Equal seats, as on two legs of a journey, keep the order
    // of the dataset.
    std::stable_sort(r.begin(), r.end(),
                     [](const TMarcacaoLinha& a, const TMarcacaoLinha& b) { return a.Poltrona < b.Poltrona; });
    return r;
}

TMontagemLinhas::TMontagemLinhas(TKyClientDataSet& cdsPassagem, const TEstadoConfirmacao& Estado,
                                 const TContextoLinhas& Contexto)
    : FPassagem(cdsPassagem), FEstado(Estado), FContexto(Contexto)
{
}

// A seat is verified before its semaphore is renewed, one marking at a time. A refusal stops the
// loop, leaving the semaphores of the later markings as they were.
void TMontagemLinhas::verificarSemaforos(const std::vector<TMarcacaoLinha>& Marcacoes)
{
    const TVerificacaoVenda verificacao(TDateTime(), FEstado.ConsHorario_Agencia,
                                        GetSession().GetAsString("Funcionario_CodigoZVD"), FEstado.PodeSobreporReserva);
    for (const TMarcacaoLinha& m : Marcacoes) {
        verificacao.VerificarPoltrona(m);
        DM->AtualizarSemaforo(m.Semaforo_Id);
    }
}

void TMontagemLinhas::Montar(const std::vector<TMarcacaoLinha>& Marcacoes)
{
    // A line still in edit is given up first, so that emptying the dataset does not meet a pending
    // change.
    if (FPassagem.IsEditing())
        FPassagem.Cancel();
    // The old lines and their CPF flags go together, as the flags are matched to the lines by
    // position. This happens before the seats are checked, so a refusal leaves no lines from an
    // earlier build.
    FPassagem.EmptyDataSet();
    FCPFEditavel.clear();

    // The whole set of seats is verified before a reservation number is requested or a line
    // appended.
    verificarSemaforos(Marcacoes);
    if (OnSemaforosAtualizados)
        OnSemaforosAtualizados();

    // A confirmation starts from BilheteInicial and counts up across the lines: starting at 500,
    // three markings get 500, 501 and 502. Otherwise the key starts blank, so in a sale the first
    // marking's company differs from it and a reservation number is fetched.
    TChaveLinha chave;
    if (FEstado.ConfirmarTipo == ctConfirmacao)
        chave = {FEstado.Empresa_Codigo, FEstado.Modelo, FEstado.Serie, FContexto.BilheteInicial};

    for (const TMarcacaoLinha& m : Marcacoes) {
        // A trip of another company than the form's is sold on that company's reservation
        // numbers; the next line of that company counts on from it. The numbers shown are the
        // series' next ones now: the write-out takes each again under the series' lock.
        if (FEstado.ConfirmarTipo == ctVenda && m.Empresa_Codigo != chave.Empresa)
            chave = {m.Empresa_Codigo, QStringLiteral("RESERVA"), QStringLiteral("99999"),
                     DM->GerarNumBilheteReserva(m.Empresa_Codigo)};
        // Called with the key already settled for this marking, but before the courtesy checks and
        // before the line exists.
        if (OnChaveLinha)
            OnChaveLinha(m, chave);

        if (FEstado.PassagemCortesiaAutorizada) {
            const TCortesiaAutorizacao& c = FEstado.DadosCortesia;
            // One match is enough: the authorised origin may be the trip's origin or the boarding
            // point. A marking from A that boards at B is accepted for an authorisation from
            // either A or B. The destination is tested the same way against the alighting point.
            if (m.Origem_Codigo != c.Origem_Codigo && m.Embarque_Codigo != c.Origem_Codigo)
                RaiseError(QStringLiteral("Origem/Embarque não pode ser diferente do autorizado na cortesia!"));
            if (m.Destino_Codigo != c.Destino_Codigo && m.Desembarque_Codigo != c.Destino_Codigo)
                RaiseError(QStringLiteral("Destino/Desembarque não pode ser diferente do autorizado na cortesia!"));
            // An authorisation with category 0 does not extend to the sleeper category "03"; other
            // categories are not restricted here.
            if (c.Categoria == 0 && m.Categoria_Codigo == QLatin1String("03"))
                RaiseError(QStringLiteral("Cortesia não autorizada para categoria leito!"));
        }

        // montarLinha can throw between its Append and its Post. Cancelling removes the
        // half-filled line, while lines already posted stay, and the exception goes on to the
        // caller.
        try {
            montarLinha(m, chave);
        } catch (...) {
            if (FPassagem.IsEditing())
                FPassagem.Cancel();
            throw;
        }
        // Advanced after the line is posted, so the next marking of the same company takes the
        // following number.
        ++chave.Numero;
    }
    FPassagem.First();
}

void TMontagemLinhas::montarLinha(const TMarcacaoLinha& m, const TChaveLinha& chave)
{
    TKyClientDataSet& ds = FPassagem;
    // Boarding often equals origin and alighting often equals destination, so remembering the
    // names avoids looking the same code up twice. The map lasts for one line.
    std::map<QString, QString> nomes;
    const auto comNome = [&](const QString& codigo) {
        auto it = nomes.find(codigo);
        if (it == nomes.end())
            it = nomes.emplace(codigo, DM->Seccionamento_Nome(codigo, false)).first;
        return codigo + QStringLiteral(" - ") + it->second;
    };

    // The line stays in insert state from here to Post, with the fare steps in between writing to
    // this same current record.
    ds.Append();
    ds.FieldByName("Viagem_Id").setAsInteger(m.Viagem_Id);
    lpTexto(ds, "Empresa_Codigo", m.Empresa_Codigo);
    lpTexto(ds, "Linha_Codigo", m.Linha_Codigo);
    lpTexto(ds, "Linha_Descricao", m.Linha_Codigo + QStringLiteral(" - ") + DM->Linha_Descricao(m.Linha_Codigo));
    lpTexto(ds, "Sentido", m.Sentido);
    lpTexto(ds, "Categoria_Codigo", m.Categoria_Codigo);
    lpTexto(ds, "Origem_Codigo", m.Origem_Codigo);
    lpTexto(ds, "Destino_Codigo", m.Destino_Codigo);
    lpTexto(ds, "Embarque_Codigo", m.Embarque_Codigo);
    lpTexto(ds, "Desembarque_Codigo", m.Desembarque_Codigo);
    lpTexto(ds, "Origem_Nome", comNome(m.Origem_Codigo));
    lpTexto(ds, "Destino_Nome", comNome(m.Destino_Codigo));
    lpTexto(ds, "Embarque_Nome", comNome(m.Embarque_Codigo));
    lpTexto(ds, "Desembarque_Nome", comNome(m.Desembarque_Codigo));
    ds.FieldByName("DataHoraSaida").setAsDateTime(m.DataHoraSaida);
    ds.FieldByName("DataHoraViagem").setAsDateTime(m.DataHoraViagem);
    ds.FieldByName("Poltrona").setAsInteger(m.Poltrona);
    lpTexto(ds, "Prefixo",
            KyScalar(DM->Connection, SLpPrefixo, {{"Linha", m.Linha_Codigo}, {"Categoria", m.Categoria_Codigo}})
                .toString());
    // The default motive goes in first; a stored ticket that has its own motive replaces it
    // further down.
    lpTexto(ds, "MotivoViagem", DM->PegarMotivo_Descricao_Default());
    lpTexto(ds, "Bilhete_Empresa", chave.Empresa);
    lpTexto(ds, "Bilhete_Modelo", chave.Modelo);
    lpTexto(ds, "Bilhete_Serie", chave.Serie);
    ds.FieldByName("Bilhete_Numero").setAsInteger(chave.Numero);

    const TPassagemRegistrada registrada = LerPassagemRegistrada(chave);
    // A stored row is not enough to treat the ticket as issued. For an ECF model it is, but for
    // other models the printed form must exist and be marked as used; otherwise the line is priced
    // like a new one.
    bool impressoUtilizado = false;
    if (registrada.Existe) {
        if (lpModeloECF(chave.Modelo)) {
            impressoUtilizado = true;
        } else {
            TImpresso impresso;
            impressoUtilizado = DM->ExisteImpresso(chave.Empresa, chave.Modelo, chave.Serie, chave.Numero, impresso)
                                && impresso.Utilizado;
        }
    }

    TTarifaDesconto tarifa;
    if (!registrada.Existe || !impressoUtilizado) {
        // A courtesy names its passenger, so the CPF is fixed to the authorised one; on other new
        // lines it can be typed.
        FCPFEditavel.push_back(!FEstado.PassagemCortesiaAutorizada);
        if (FEstado.PassagemCortesiaAutorizada) {
            const TCortesiaAutorizacao& c = FEstado.DadosCortesia;
            lpTexto(ds, "Passageiro_Nome", c.Passageiro_Nome);
            lpTexto(ds, "Passageiro_CPF", c.Passageiro_CPF);
            lpTexto(ds, "Passageiro_RG", c.Passageiro_RG);
            lpTexto(ds, "Passageiro_Telefone", c.Passageiro_Telefone);
            lpTexto(ds, "Passageiro_OrgaoExp", QStringLiteral("RG"));
        }
        // Called after the passenger is filled in, it writes prices, sale date and Registrada
        // itself and returns the lookup result for the type fields below.
        tarifa = precificar(m, chave);
    } else {
        // The passenger of an issued ticket is not exchanged, so its CPF is locked.
        FCPFEditavel.push_back(false);
        VerificarPassagemRegistrada(registrada, chave.Numero, m);
        ds.FieldByName("DataVenda").setAsDateTime(registrada.Venda);
        lpTexto(ds, "Passageiro_Nome", registrada.NomePass);
        lpTexto(ds, "Passageiro_Telefone", registrada.Fone);
        const QString digitos = OnlyDigits(registrada.NumDoc);
        // The ticket has one document number for either kind, and the check digits decide which it
        // is. A valid CPF goes formatted into the CPF field and the RG is cleared; anything else
        // is kept as typed in the RG, with the placeholder as CPF.
        if (ValidCPF(digitos)) {
            lpTexto(ds, "Passageiro_CPF", FormatCPF(digitos));
            lpTexto(ds, "Passageiro_OrgaoExp", registrada.OrgExp);
            ds.FieldByName("Passageiro_RG").Clear();
        } else {
            lpTexto(ds, "Passageiro_CPF", QStringLiteral("000.000.000-00"));
            lpTexto(ds, "Passageiro_RG", registrada.NumDoc);
            lpTexto(ds, "Passageiro_OrgaoExp",
                    registrada.OrgExp == QLatin1String("PASSAP") ? QStringLiteral("PASSAPORTE") : registrada.OrgExp);
        }
        // The amounts come from the ticket and not from today's price table, so confirming does
        // not reprice it.
        lpAtribuir(ds, "TarifaTela", registrada.Tarifa);
        lpAtribuir(ds, "TarifaGravar", registrada.Tarifa);
        lpAtribuir(ds, "DescontoRecurso", registrada.DescontoRecurso);
        lpAtribuir(ds, "DescontoEfetivo", registrada.DescontoEfetivo);
        lpAtribuir(ds, "DescontoAutorizado", registrada.DescontoAutorizado);
        lpAtribuir(ds, "DescontoLimite", registrada.DescontoLimite);
        lpAtribuir(ds, "Seguro", registrada.Seguro);
        lpAtribuir(ds, "TaxaEmbarque", registrada.TaxaEmb);
        // The ticket keeps toll and ferry apart while the line has one field: 4.50 and 2.00 become
        // 6.50.
        lpAtribuir(ds, "Adicional", registrada.Pedagio + registrada.Balsa);
        // A ticket stored without a motive keeps the first one rather than being refused.
        if (registrada.MotViag != 0)
            lpTexto(ds, "MotivoViagem", DM->PegarMotivo_Descricao(registrada.MotViag));
        ds.FieldByName("Registrada").setAsBoolean(true);
    }

    // For a stored ticket the result was never filled by a lookup, so these fields take its
    // initial values.
    lpTexto(ds, "TarifaTipo", tarifa.TipoTarifa);
    lpTexto(ds, "RecursoTipo", tarifa.TipoRecurso);
    lpAtribuir(ds, "TarifaReal", tarifa.TarifaSemCalculo);
    ds.FieldByName("Semaforo_Id").setAsInteger(m.Semaforo_Id);
    // Taken once TarifaTela is final on either route. TarifaTelaSetText and HabilitarCamposTarifa
    // compare against it, so setting it earlier would make an untouched fare look typed.
    lpAtribuir(ds, "TarifaPadrao", lpDinheiro(ds, "TarifaTela"));
    // Needs the fare, discounts and charges in place, and must come before Post so that the totals
    // are stored with the line.
    linhasPassagem::CalcularTotais(ds);
    ds.Post();
}

TTarifaDesconto TMontagemLinhas::precificar(const TMarcacaoLinha& m, const TChaveLinha& chave)
{
    TKyClientDataSet& ds = FPassagem;
    // These three reduced tickets are priced from the reference fare instead of the normal one,
    // and the lookup is told so as well.
    const bool parcial = FEstado.IdosoParcial() || FEstado.EstudanteParcial() || FEstado.TipoBilheteJovemParcial;

    const TItinerarioTarifaDesconto trecho{m.Origem_Codigo, m.Destino_Codigo, m.Embarque_Codigo, m.Desembarque_Codigo};
    // The lookup's whole journey prices the discount only on the leg of the connection that
    // issues it.
    TItinerarioTarifaDesconto conexao;
    bool exclusivoConexao = false;
    int pernaDesconto = 0;
    // The connection's first leg, by Id, that issues the discount is identified by its trip; no
    // such leg gives 0. If trips 10 and 11 connect and 11 issues it, the marking for 11 is looked
    // up with the whole journey, while the one for 10 goes with an empty journey but is still told
    // that 11 is the discount leg.
    if (FContexto.Conexao_Id > 0) {
        pernaDesconto = KyScalar(DM->Connection, QStringLiteral(R"(
            SELECT Viagem_Id
              FROM HorarioConexaoTrecho
             WHERE HorarioConexao_Id = :HorarioConexao_Id
               AND EmitirDescto
             ORDER BY Id
             LIMIT 1)"),
                                 {{"HorarioConexao_Id", FContexto.Conexao_Id}})
                            .toInt();
        if (pernaDesconto != 0 && pernaDesconto == m.Viagem_Id) {
            conexao = FContexto.ItinerarioConsulta;
            exclusivoConexao = true;
        }
    }
    const TTarifaDesconto t = DM->BuscarTarifaDesconto(
        trecho, conexao, m.Linha_Codigo, m.Categoria_Codigo, m.Sentido, FEstado.TipoAproveitamento, m.Poltrona,
        FEstado.DataVenda, FEstado.ConsHorario_DataViagem, m.DataHoraSaida, exclusivoConexao, parcial, pernaDesconto);

    Currency tarifaTela, recurso, efetivo, autorizado;
    const TContrato& contrato = FEstado.Contrato;
    // A contract sets the price alone, so the resource, effective and authorised discounts stay at
    // zero.
    if (contrato.Id > 0) {
        Currency base = t.Tarifa;
        // The agreed value includes insurance and extras, so they are taken out to reach the fare.
        // An agreed 100.00 with 3.00 and 2.00 gives a base of 95.00; a contract discount of 10
        // percent is 9.50, leaving 85.50. Without both end points or a positive value, the table
        // fare is the base.
        if (!contrato.Origem_Codigo.isEmpty() && !contrato.Destino_Codigo.isEmpty()
            && contrato.Itinerario_Valor > Currency())
            base = contrato.Itinerario_Valor - t.Seguro - t.Adicional;
        tarifaTela = base - (base * contrato.Desconto / Currency(100)).rounded(2);
    } else if (!FEstado.SemSequencia()) {
        // An authorised discount is looked up by the ticket's number, which is known beforehand
        // when confirming; in a sale it stays at zero.
        if (FEstado.ConfirmarTipo == ctConfirmacao) {
            TKyDescontoBusca busca;
            busca.Connection = &DM->Connection;
            busca.Tipos = {dtAutorizado};
            busca.Bilhete() = {chave.Empresa, chave.Modelo, chave.Serie, chave.Numero};
            busca.Agencia_Codigo = FEstado.Agencia_Codigo;
            busca.Linha_Codigo = m.Linha_Codigo;
            busca.DataSaida = m.DataHoraSaida.datePart();
            busca.HoraSaida = m.DataHoraSaida.timePart();
            busca.Horario_Sentido = m.Sentido;
            busca.Origem_Codigo = m.Origem_Codigo;
            busca.Destino_Codigo = m.Destino_Codigo;
            busca.Embarque_Codigo = m.Embarque_Codigo;
            busca.Desembarque_Codigo = m.Desembarque_Codigo;
            busca.Buscar();
            autorizado = busca.Autorizado();
        }
        tarifaTela = parcial ? t.TarifaReferencial : t.Tarifa;
        recurso = t.DescontoRecurso;
        efetivo = t.DescontoEfetivo;
    }
    lpAtribuir(ds, "TarifaTela", tarifaTela);
    lpAtribuir(ds, "TarifaGravar", tarifaTela);
    lpAtribuir(ds, "DescontoRecurso", recurso);
    lpAtribuir(ds, "DescontoEfetivo", efetivo);
    lpAtribuir(ds, "DescontoAutorizado", autorizado);
    // The limit discount starts at zero because it is entered by hand, through
    // DescontoLimiteSetText.
    lpAtribuir(ds, "DescontoLimite", Currency());
    // The context decides which charges apply to this sale; one that is switched off is written as
    // zero, so CalcularTotais needs no knowledge of the switches.
    lpAtribuir(ds, "TaxaEmbarque", FContexto.TemTaxaEmbarque ? t.TaxaEmbarque : Currency());
    lpAtribuir(ds, "Seguro", FContexto.TemSeguro ? t.Seguro : Currency());
    lpAtribuir(ds, "Adicional", FContexto.TemAdicional ? t.Adicional : Currency());
    ds.FieldByName("Registrada").setAsBoolean(false);
    // The field is a plain date, so the time of the sale is cut off.
    ds.FieldByName("DataVenda").setAsDateTime(FEstado.DataVenda.datePart());
    return t;
}
