// The write-out of the ticket confirmation screen and the payment of its sale.

#include "GravacaoConfirmacao.h"

#include "ChavePassagem.h"
#include "ContingenciaBPe.h"
#include "DataModule.h"
#include "DataSet.h"
#include "DescontosPassagem.h"
#include "Exception.h"
#include "HistoricoPassagem.h"
#include "KyDescontoTS.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyTarifaTS.h"
#include "PassagemLegado.h"
#include "TarifaMinima.h"
#include "VerificacaoImpresso.h"
#include "VerificacaoVenda.h"
#include "uParametro.h"

#include <QAction>
#include <QHash>

#include <algorithm>
#include <optional>

// Named, not anonymous: the library is compiled in batches of files.
namespace gravacao_confirmacao {

// The list's text against an item as TextEquals compares them (equal, or equal in upper case).
// Plain ASCII, the list's own texts, is compared in place: the rules ask a dozen times a marking.
bool tipoLista(const TEstadoConfirmacao& e, QStringView item)
{
    // Only the list's text is trimmed; the item is compared as given. A state text of " idoso
    // PARCIAL " matches the item "Idoso parcial" in place, without building new strings.
    const QStringView tipo = QStringView(e.TipoBilhete).trimmed();
    const auto ascii = [](QStringView s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    // One non-ASCII character on either side is enough to take the slower route. "Ação
    // promocional" therefore goes through TextEquals at each call, whatever the list holds.
    if (!ascii(tipo) || !ascii(item))
        return TextEquals(tipo.toString(), item.toString());
    return tipo.compare(item, Qt::CaseInsensitive) == 0;
}

// The same text goes to the search for an open sale, to the opening of a new one and to the
// operations log, so changing it affects all three.
const QString SConfirmacao = QStringLiteral("Confirmação");
const QString SSistema = QStringLiteral("QBX");
const QString SPassagemCanceladaDevolvida = QStringLiteral("Passagem cancelada ou devolvida.");
const QString SAgenteNaoInformado =
    QStringLiteral("A passagem %d não pode ser confirmada porque o agente emitente não foi informado.");
const QString SExcessoBagagem = QStringLiteral("A passagem %d não pode ser confirmada porque é de excesso de bagagem.");
const QString SJaMarcada = QStringLiteral("A passagem %d não pode ser confirmada porque já está marcada.");
// The arguments are the ticket number and then the sale date, already formatted as dd/MM/yyyy by
// marcar.
const QString SVencida =
    QStringLiteral("Marcação não permitida!\rA passagem %d emitida em %s encontra-se vencida.\rValidade de um ano.");
const QString SNaoEmbarcada =
    QStringLiteral("A passagem %d não pode ser confirmada porque é uma passagem não embarcada.");
// The first argument brings its own article ("o embarque", "o desembarque"), so the sentence reads
// correctly for either stop.
const QString SAlterarParada = QStringLiteral("Não é permitido alterar %s da passagem %d.");
const QString SPassagemNaoEncontrada = QStringLiteral("Passagem não encontrada no sistema.");
const QString SContinuarConfirmando = QStringLiteral("Deseja continuar confirmando?");
const QString SChamarCartao = QStringLiteral("Deseja chamar o programa de recebimento em cartão de crédito agora?");
const QString SNaoConcluida = QStringLiteral("Não foi possível concluir a operação!\rPor favor, tente novamente.");
const QString SSemPermissaoCartao = QStringLiteral("Usuário sem permissão para realizar esse tipo de operação.");

// One ticket line as the write-out reads it (a copy: the screen's dataset is left as it was).
struct TLinhaGravacao : TAssentoVenda {
    // Position of the line in the screen's dataset. It comes back as TPassagemGravada::Linha, so
    // the caller can tell which line each stored ticket belongs to.
    int RecNo = 0;
    QString Bilhete_Empresa;
    QString Bilhete_Modelo;
    QString Bilhete_Serie;
    int Bilhete_Numero = 0;
    QString Passageiro_Nome;
    QString Passageiro_Telefone;
    QString Passageiro_OrgaoExp;
    QString Passageiro_RG;
    QString MotivoViagem;
    // This is the amount that reaches the Tarifa column of a new ticket, rounded to 2 decimals. A
    // ticket that is only marked keeps the fare its row already has.
    Currency TarifaGravar;
    Currency Seguro;
    Currency TaxaEmbarque;
    // Stored in the Pedagio column of the ticket row.
    Currency Adicional;
    // Becomes both the due and the paid value of the payment plan row that abrirOuEstenderVenda
    // writes.
    Currency Total;
    // The discounts do not go into the ticket row, whose Desconto is written as 0. The line is
    // handed whole to GravarDescontosPassagem instead.
    Currency DescontoRecurso;
    Currency DescontoEfetivo;
    Currency DescontoAutorizado;
    Currency DescontoLimite;
};

// Runs once, before the transaction starts, so a repeated attempt after a deadlock works from the
// same values as the first one.
std::vector<TLinhaGravacao> lerLinhas(DataSet& ds)
{
    std::vector<TLinhaGravacao> linhas;
    PercorrerRegistros(ds, [&] {
        const auto texto = [&](const char* nome) { return ds.FieldByName(nome).AsString(); };
        const auto valor = [&](const char* nome) { return ds.FieldByName(nome).AsCurrency(); };
        TLinhaGravacao l;
        l.RecNo = ds.RecNo();
        // Fills the inherited part of the line, the trip, stops and seat that the schedule and
        // seat checks and the reservation replacement receive as a TAssentoVenda.
        LerAssentoVenda(ds, l);
        l.Bilhete_Empresa = texto("Bilhete_Empresa");
        l.Bilhete_Modelo = texto("Bilhete_Modelo");
        l.Bilhete_Serie = texto("Bilhete_Serie");
        l.Bilhete_Numero = ds.FieldByName("Bilhete_Numero").AsInteger();
        l.Passageiro_Nome = texto("Passageiro_Nome");
        l.Passageiro_Telefone = texto("Passageiro_Telefone");
        l.Passageiro_OrgaoExp = texto("Passageiro_OrgaoExp");
        l.Passageiro_RG = texto("Passageiro_RG");
        l.MotivoViagem = texto("MotivoViagem");
        l.TarifaGravar = valor("TarifaGravar");
        l.Seguro = valor("Seguro");
        l.TaxaEmbarque = valor("TaxaEmbarque");
        l.Adicional = valor("Adicional");
        l.Total = valor("Total");
        l.DescontoRecurso = valor("DescontoRecurso");
        l.DescontoEfetivo = valor("DescontoEfetivo");
        l.DescontoAutorizado = valor("DescontoAutorizado");
        l.DescontoLimite = valor("DescontoLimite");
        linhas.push_back(std::move(l));
    });
    return linhas;
}

// The ticket row under a key, read under a lock for the rest of the transaction: two workstations
// confirming the same printed form take turns.
struct TRegistro {
    // Stays false both when the lookup finds no row and when Gravar skips the lookup for a number
    // of the reservation series. The other fields then keep their defaults and must not be taken
    // for stored values.
    bool Existe = false;
    int Id = 0;
    // The key as the row holds it (the lookup matches it ignoring case).
    TChavePassagem Chave;
    QString SitBilh;
    QString TipoBilh;
    QString Poltrona;
    TDateTime Venda;
    // Worked out by the database against its own date: a ticket sold on 10 March is expired from
    // 10 March of the following year, that day included. A row without a sale date never counts as
    // expired.
    bool Vencida = false;
    // True only when the row has both a trip date and a departure time. Together with an empty
    // seat it is what marcar refuses as a ticket that was not boarded.
    bool ViagemHorPart = false;
    QString Operador;
    QString CodEmb;
    QString Desemb;
    QString Categ;
    QString CodAgExt;
    Currency Tarifa;
    // If either this or SerieRmd is filled, the row has an RMD key of its own and its NumRmd is
    // left alone by both write paths.
    QString ModRmd;
    QString SerieRmd;
    QString TipoSI;
    QString TipLin;
    QString Class;
    QString CodOAg;
    // The linked ticket with the lowest link Id, or 0 without a link. It is read before
    // substituirReservas adds links of its own, so a reservation replaced in this same run is not
    // mistaken for it.
    int Vinculada_Id = 0;
};

// The row stays locked until the transaction ends, so the state tested by marcar is still the
// state it updates. The expiry test checks Venda for null first, which makes the flag 0 rather
// than null for a row without a sale date.
const QString SRegistroPorChave = QStringLiteral(R"(
    SELECT MVDQA50.Id,
           MVDQA50.Codigo,
           MVDQA50.Modelo,
           MVDQA50.Serie,
           MVDQA50.Bilhete,
           MVDQA50.SitBilh,
           MVDQA50.TipoBilh,
           MVDQA50.Poltrona,
           MVDQA50.Venda,
           MVDQA50.Venda IS NOT NULL AND DATE_ADD(MVDQA50.Venda, INTERVAL 1 YEAR) <= CURRENT_DATE AS Vencida,
           MVDQA50.Viagem IS NOT NULL AND MVDQA50.HorPart IS NOT NULL AS ViagemHorPart,
           MVDQA50.Operador,
           MVDQA50.CodEmb,
           MVDQA50.Desemb,
           MVDQA50.Categ,
           MVDQA50.CodAgExt,
           MVDQA50.Tarifa,
           MVDQA50.ModRmd,
           MVDQA50.SerieRmd,
           MVDQA50.TipoSI,
           MVDQA50.TipLin,
           MVDQA50.Class,
           MVDQA50.CodOAg,
           IFNULL((SELECT PassagemVinculo.Passagem_Id_Vinculada
                     FROM PassagemVinculo
                    WHERE PassagemVinculo.Passagem_Id_Principal = MVDQA50.Id
                    ORDER BY PassagemVinculo.Id
                    LIMIT 1), 0) AS Vinculada_Id
      FROM RoDaz.MVDQA50
     WHERE MVDQA50.Codigo = :Codigo
       AND MVDQA50.Modelo = :Modelo
       AND MVDQA50.Serie = :Serie
       AND MVDQA50.Bilhete = :Bilhete
       FOR UPDATE)");

TRegistro lerRegistro(SqlConnection& c, const TChavePassagem& chave)
{
    TRegistro r;
    // A missing row is not an error here: the empty record sends the line to gravarNova, which
    // inserts the ticket.
    const auto q = KyOpenQuery(c, SRegistroPorChave, chave.Binds());
    if (q->IsEmpty())
        return r;
    const auto texto = [&](const char* nome) { return q->FieldByName(nome).AsString(); };
    r.Existe = true;
    r.Id = q->FieldByName("Id").AsInteger();
    // The key is kept exactly as stored, without trimming, because chaveGravada hands it to the
    // history of this row.
    r.Chave = {texto("Codigo"), texto("Modelo"), texto("Serie"), texto("Bilhete")};
    // The fields compared with fixed codes or tested for emptiness are trimmed here once. The
    // boarding and alighting stops are not, and marcar compares them with the line's codes exactly
    // as read.
    r.SitBilh = texto("SitBilh").trimmed();
    r.TipoBilh = texto("TipoBilh").trimmed();
    r.Poltrona = texto("Poltrona").trimmed();
    r.Venda = q->FieldByName("Venda").AsDateTime();
    r.Vencida = q->FieldByName("Vencida").AsInteger() != 0;
    r.ViagemHorPart = q->FieldByName("ViagemHorPart").AsInteger() != 0;
    r.Operador = texto("Operador").trimmed();
    r.CodEmb = texto("CodEmb");
    r.Desemb = texto("Desemb");
    r.Categ = texto("Categ").trimmed();
    r.CodAgExt = texto("CodAgExt");
    r.Tarifa = q->FieldByName("Tarifa").AsCurrency();
    r.ModRmd = texto("ModRmd");
    r.SerieRmd = texto("SerieRmd");
    r.TipoSI = texto("TipoSI");
    r.TipLin = texto("TipLin");
    r.Class = texto("Class");
    r.CodOAg = texto("CodOAg");
    r.Vinculada_Id = q->FieldByName("Vinculada_Id").AsInteger();
    return r;
}

// A stored seat text that names a seat ("05"; not empty, not "00").
bool poltronaMarcada(const QString& poltrona)
{
    // Text that is not a number leaves ok false and names no seat, so a ticket carrying such text
    // can still be marked. Negative numbers are treated the same way.
    bool ok = false;
    const int n = poltrona.toInt(&ok);
    return ok && n > 0;
}

// The values the confirmed tickets share, taken once per run.
struct TContexto {
    // The three pointers are borrowed from the caller of the run and must outlive the context;
    // nothing here frees them.
    TDM* dm = nullptr;
    SqlConnection* c = nullptr;
    TEstadoConfirmacao* e = nullptr;
    TDateTime DataHoraVenda;    // local at the screen's agency
    TDateTime DataHoraServidor; // for the history texts and the schedule checks
    // Belongs to the issuing agent chosen on the screen, not to the user of the session. It is
    // empty when no employee has that code, and it is what a new ticket stores in CodOAg.
    QString TipoRmd;
    // The section of the session, where the confirmation is made. It can differ from the state's
    // Agencia_Codigo, the agency the ticket is issued under.
    QString Secao_Codigo;
    int Secao_Id = 0;
    QString Funcionario_CodigoZVD;
    int Funcionario_Id = 0;
    int Usuario_Id = 0;
    QString ModelosCortesia;
    // A separate flag is needed because an empty parameter is a valid answer: testing the text
    // itself would read the parameter again for each ticket.
    bool ModelosCortesiaLido = false;
    // The sale of the run and whether this run opened or extended it.
    int Venda_Id = 0;
    // Set when a payment plan was added to the sale, or at once for a contingency sale. Without it
    // a confirmation ends with no offer to receive payment.
    bool VendaMovimentada = false;
    // Set only when the run created the sale itself. Joining an existing sale leaves it false, and
    // a contingency sale is then not charged at the end.
    bool VendaAberta = false;
    // These maps hold answers already obtained, keyed by the text asked for, so tickets of the
    // same trip cost one lookup. They are not emptied when a deadlock restarts the run.
    QHash<QString, int> Motivos;
    QHash<QString, QString> TiposLinha;
    QHash<QString, QString> DescricoesLinha;
    QHash<QString, int> Empresas;
    // The sale and seat checks of the run (the schedule checks of each departure and stretch
    // done once, for another of its seats only the restriction again).
    std::optional<TVerificacaoVenda> Verificacao;

    int motivo(const QString& descricao)
    {
        auto it = Motivos.find(descricao);
        if (it == Motivos.end())
            it = Motivos.insert(descricao, dm->PegarMotivo_Codigo(descricao));
        return *it;
    }
    QString tipoLinha(const QString& origem, const QString& destino)
    {
        // The separator keeps different pairs apart: stops "1" and "23" give "1|23" while "12" and
        // "3" give "12|3". Joined directly, both would be "123" and share one answer.
        const QString k = origem + QLatin1Char('|') + destino;
        auto it = TiposLinha.find(k);
        if (it == TiposLinha.end())
            it = TiposLinha.insert(k, dm->CalcTipLin(origem, destino));
        return *it;
    }
    QString descricaoLinha(const QString& linha)
    {
        auto it = DescricoesLinha.find(linha);
        if (it == DescricoesLinha.end())
            it = DescricoesLinha.insert(linha, dm->Linha_Descricao(linha));
        return *it;
    }
    int empresa(const QString& codigo)
    {
        auto it = Empresas.find(codigo);
        if (it == Empresas.end())
            it = Empresas.insert(codigo, dm->Empresa_Id(codigo));
        return *it;
    }
    // The opening lines of an operation's history texts, made from the session once per run.
    THistoricoPassagem historico(const QString& operacao)
    {
        // The stored opening lines are returned by value, so the departure, ticket or block a
        // caller adds to its copy does not leak into the next ticket's text.
        for (const auto& [nome, aberto] : Historicos)
            if (nome == operacao)
                return aberto;
        Historicos.emplace_back(operacao, THistoricoPassagem::DaSessao(operacao, DataHoraServidor));
        return Historicos.back().second;
    }
    std::vector<std::pair<QString, THistoricoPassagem>> Historicos;
};

class TGravacaoLinha {
public:
    // The object keeps references to the context and the line, so both must outlive it. It is
    // meant for one line and one attempt: the key, the number and the row Id start afresh with
    // each construction.
    TGravacaoLinha(TContexto& x, const TLinhaGravacao& l)
        : x(x), e(*x.e), c(*x.c), l(l),
          chave(TChavePassagem::De(l.Bilhete_Empresa, l.Bilhete_Modelo, l.Bilhete_Serie, l.Bilhete_Numero)),
          numero(l.Bilhete_Numero), sentido(passagemLegado::SentidoCodigo(l.Sentido)),
          poltrona(PoltronaPassagem(l.Poltrona))
    {
    }

    // Writes one ticket with everything that hangs on it and returns its stored key. It must run
    // inside the caller's transaction, since it relies on row locks and leaves partial work behind
    // when it raises.
    TPassagemGravada Gravar();

private:
    // A line of the sale kind on the company's reservation numbers: the number it showed was the
    // series' next one when the lines were built; the row takes the next one in this transaction.
    bool numeroDeReserva() const;
    void verificarHorario();
    void verificarPoltrona();
    QString tipoBilhete() const;
    void gravarNova();
    void marcar();
    void verificarTarifaMinima();
    void substituirReservas();
    void excluirSemaforo();
    void abrirOuEstenderVenda();
    void gravarDescontos();
    void gravarGratuidadeVinculada();
    // The trip, stops and seat of the line; with the confirming employee and section when asked.
    SqlBinds valoresTrecho(bool comConferente) const;
    // The key the written row holds: this transaction wrote the row or read it under a lock.
    const TChavePassagem& chaveGravada() const { return r.Existe ? r.Chave : chave; }
    // The printed form's row as the line's form check read it; 0 when the check read no row.
    int impressoVerificado() const;

    TContexto& x;
    TEstadoConfirmacao& e;
    SqlConnection& c;
    const TLinhaGravacao& l;
    // Starts as the key the line shows, but gravarNova replaces it when a number of the
    // reservation series is taken. Code after the write must use this key and not the line's
    // number.
    TChavePassagem chave;
    // Follows chave: the number actually stored, which the discounts are recorded under.
    int numero = 0;
    const QString sentido;
    const QString poltrona;
    TRegistro r;
    // Zero until gravarNova or marcar has written the row. Replacing reservations, sale items,
    // events and history all need it, so they come after the write.
    int id = 0;
    // The type the row ends up with: computed for a new ticket, the stored one for a marked
    // ticket. Gravar reads it afterwards to decide on the temporary ticket data.
    QString tipoBilh;
    // What the confirmed ticket's history tells of the reservation it replaced.
    QString blocoSubstituicao;
};

// The checker is an optional filled by TGravacaoConfirmacao::Gravar before the first line is
// handled. Using this class with a context where it is still empty is undefined behaviour.
void TGravacaoLinha::verificarHorario()
{
    x.Verificacao->VerificarHorario(l);
}

// Gravar calls this at the start of each line, and marcar calls it once more just before its
// update.
void TGravacaoLinha::verificarPoltrona()
{
    x.Verificacao->VerificarPoltrona(l);
}

// Works in two stages: the kind of sale gives a starting code, then the passenger conditions are
// tried in a fixed order and the first that holds replaces it. A requisitioned sale starts as
// "02", but for a young passenger the answer is "10".
QString TGravacaoLinha::tipoBilhete() const
{
    QString tipo;
    switch (e.ConfirmarTipo) {
    case ctConfirmacao: tipo = QStringLiteral("07"); break;
    case ctVenda:
        // A plain sale knows only these attendance kinds. Voucher, telesale and web codes come up
        // in the contingency branch alone.
        tipo = e.TipoAtendimento == ctClienteDesconto ? QStringLiteral("14")
               : e.TipoAtendimento == ctRequisitada   ? QStringLiteral("02")
                                                      : QStringLiteral("01");
        break;
    case ctBPeContingencia:
        switch (e.TipoAtendimento) {
        case ctRequisitada: tipo = QStringLiteral("02"); break;
        case ctALP: tipo = QStringLiteral("03"); break;
        case ctTelevenda: tipo = QStringLiteral("12"); break;
        case ctWeb: tipo = QStringLiteral("15"); break;
        default: tipo = QStringLiteral("01"); break;
        }
        break;
    }
    if (e.Jovem())
        return QStringLiteral("10");
    if (e.Idoso())
        return QStringLiteral("11");
    if (e.Cortesia())
        return QStringLiteral("17");
    if (e.Militar())
        return QStringLiteral("16");
    if (e.EstudanteParcial())
        return QStringLiteral("18");
    // Stands after the passenger types on purpose of precedence: with an authorised courtesy, a
    // military ticket is still "16" and only a ticket with none of the types above becomes "17".
    if (e.PassagemCortesiaAutorizada)
        return QStringLiteral("17");
    // The promotional code is not fixed here but comes from the state, and it is returned as it
    // is, even if empty.
    if (e.AcaoPromocional())
        return e.VendaBilhete_TipoBilhete;
    return tipo;
}

// Supplies the binds shared by the new ticket, the marked ticket and the linked ticket, so the
// three rows describe the trip in the same way. Departure and travel moments are split because the
// table keeps date and time in separate columns.
SqlBinds TGravacaoLinha::valoresTrecho(bool comConferente) const
{
    SqlBinds v = {
        {"Empresa", l.Empresa_Codigo},
        {"CodLin", l.Linha_Codigo},
        {"Sentido", sentido},
        {"Categ", l.Categoria_Codigo},
        {"Saida", l.DataHoraSaida.datePart(), ftDate},
        {"HorInic", l.DataHoraSaida.timePart(), ftTime},
        {"Viagem", l.DataHoraViagem.datePart(), ftDate},
        {"HorPart", l.DataHoraViagem.timePart(), ftTime},
        {"CodOrig", l.Origem_Codigo},
        {"CodDes", l.Destino_Codigo},
        {"Poltrona", poltrona},
        {"MotViag", x.motivo(l.MotivoViagem)},
    };
    // gravarNova asks for the values without these two, because it binds Agencia with a value that
    // depends on the kind of sale and adds OperConf only for a confirmation.
    if (comConferente) {
        v.push_back({"OperConf", x.Funcionario_CodigoZVD});
        v.push_back({"Agencia", x.Secao_Codigo});
    }
    return v;
}

// The new ticket, or a stored row whose printed form was not used yet, overwritten with the line.
void TGravacaoLinha::gravarNova()
{
    // The agent is demanded only where the screen lets the user enter one. With the field locked,
    // a blank code is accepted and stored as it is.
    if (e.AgenteEditavel && e.Agente_CodigoZVD.trimmed().isEmpty())
        RaiseErrorFmt(SAgenteNaoInformado, {l.Bilhete_Numero});

    const bool contingencia = e.ConfirmarTipo == ctBPeContingencia;
    tipoBilh = tipoBilhete();
    // For a contingency sale the issuing agency fills both CodAgExt and Agencia. Otherwise the two
    // differ: the screen's agency issued the ticket and the session's section recorded it.
    const QString codAgExt = contingencia ? e.AgenciaEmitente : e.Agencia_Codigo;
    const QString agencia = contingencia ? e.AgenciaEmitente : x.Secao_Codigo;
    // Contingency takes precedence: a connection line sold in contingency is stored as "4", not
    // "9". A ticket that is neither stores null rather than an empty text.
    const QString tipo = contingencia ? QStringLiteral("4") : e.LinhaConexao ? QStringLiteral("9") : QString();
    const QString tipLin = x.tipoLinha(l.Origem_Codigo, l.Destino_Codigo);
    // The same value is written as a literal in the column list below. The two must change
    // together, or NumRmd would be built from a class the row does not hold.
    const QString classe = QStringLiteral("02");
    // A row that keeps its own RMD key is left with it.
    const bool rmdProprio = r.Existe && (!r.ModRmd.trimmed().isEmpty() || !r.SerieRmd.trimmed().isEmpty());
    // Calculated in either case but bound only when the row has no RMD key of its own. A stored
    // row contributes its TipoSI, a new one an empty text.
    const QString numRmd = TDM::GerarNumRmd(x.DataHoraVenda, tipoBilh, tipLin, classe, r.Existe ? r.TipoSI : QString(),
                                            x.TipoRmd, codAgExt);

    SqlBinds v = valoresTrecho(false);
    v.insert(v.end(), {
                          {"CodEmb", l.Embarque_Codigo},
                          {"Desemb", l.Desembarque_Codigo},
                          {"Venda", x.DataHoraVenda.datePart(), ftDate},
                          {"Hora", x.DataHoraVenda.timePart(), ftTime},
                          {"Tarifa", l.TarifaGravar.rounded(2)},
                          {"Seguro", l.Seguro.rounded(2)},
                          {"TaxaEmb", l.TaxaEmbarque.rounded(2)},
                          {"Pedagio", l.Adicional.rounded(2)},
                          {"Tipo", tipo.isEmpty() ? Variant::null() : Variant(tipo), ftString},
                          {"CodAgExt", codAgExt},
                          {"Agencia", agencia},
                          {"TipoBilh", tipoBilh},
                          {"NomePass", l.Passageiro_Nome},
                          {"NumDoc", l.Passageiro_RG},
                          {"OrgExp", l.Passageiro_OrgaoExp},
                          {"Fone", l.Passageiro_Telefone},
                          {"CodOAg", x.TipoRmd},
                          {"Operador", e.Agente_CodigoZVD},
                          {"TipLin", tipLin},
                      });

    // One assignment list serves both statements, because MySQL accepts the SET form for INSERT as
    // well as UPDATE. An unused stored row is thereby overwritten in these columns, with earlier
    // ferry, baggage, discount and surcharge amounts going back to 0.
    QString colunas = QStringLiteral(R"(
               Empresa = :Empresa,
               CodLin = :CodLin,
               Linha = :CodLin,
               Sentido = :Sentido,
               Categ = :Categ,
               Venda = :Venda,
               Hora = :Hora,
               Saida = :Saida,
               HorInic = :HorInic,
               Viagem = :Viagem,
               HorPart = :HorPart,
               CodOrig = :CodOrig,
               CodDes = :CodDes,
               CodEmb = :CodEmb,
               Desemb = :Desemb,
               Poltrona = :Poltrona,
               Tarifa = :Tarifa,
               Seguro = :Seguro,
               TaxaEmb = :TaxaEmb,
               Pedagio = :Pedagio,
               Balsa = 0,
               ExcBag = 0,
               Desconto = 0,
               Acres = 0,
               TipVenda = '1',
               Tipo = :Tipo,
               CodAgExt = :CodAgExt,
               Agencia = :Agencia,
               MotViag = :MotViag,
               TipoBilh = :TipoBilh,
               SitBilh = 'N',
               NomePass = :NomePass,
               NumDoc = :NumDoc,
               OrgExp = :OrgExp,
               Fone = :Fone,
               CodOAg = :CodOAg,
               Operador = :Operador,
               Class = '02',
               TipLin = :TipLin)");
    // For the other kinds the column is not named at all, so an existing row keeps the confirming
    // employee it had.
    if (e.ConfirmarTipo == ctConfirmacao) {
        colunas += QStringLiteral(",\n               OperConf = :OperConf");
        v.push_back({"OperConf", x.Funcionario_CodigoZVD});
    }
    // The parameter must be bound exactly when the statement names it. The INSERT always does, and
    // that holds because rmdProprio can be true only for an existing row.
    if (!rmdProprio)
        v.push_back({"NumRmd", numRmd});
    // The row is addressed by the Id read under the lock, and its key columns are not touched.
    if (r.Existe) {
        v.push_back({"Id", r.Id});
        KyExecSQL(c,
                  QStringLiteral("UPDATE RoDaz.MVDQA50 SET") + colunas
                      + (rmdProprio ? QString() : QStringLiteral(", NumRmd = :NumRmd"))
                      + QStringLiteral(" WHERE Id = :Id"),
                  v);
        id = r.Id;
    } else {
        // Copies the common binds and adds the key at the moment of the call, so it can run again
        // with another number without collecting the key parameters twice.
        const auto inserir = [&] {
            SqlBinds binds = v;
            const SqlBinds daChave = chave.Binds();
            binds.insert(binds.end(), daChave.begin(), daChave.end());
            const auto q = KyReadQuery(c, QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50
               SET Codigo = :Codigo,
                   Modelo = :Modelo,
                   Serie = :Serie,
                   Bilhete = :Bilhete,
                   NumRmd = :NumRmd,)") + colunas,
                                       binds);
            // The generated Id is taken from the same query object that ran the insert, before
            // anything else is written.
            q->ExecSQL();
            id = int(q->LastInsertId());
        };
        if (numeroDeReserva()) {
            // Under the series' lock to the end of the transaction; a number another workstation
            // took since the lines were built is passed over.
            numero =
                TDM::GerarNumBilheteReserva(c, l.Bilhete_Empresa, x.Funcionario_CodigoZVD, x.Usuario_Id, [&](int n) {
                    // The key has to be replaced before the insert, which reads it. It then stays
                    // in place for the history, the reservation texts and the returned result.
                    chave = TChavePassagem::De(l.Bilhete_Empresa, l.Bilhete_Modelo, l.Bilhete_Serie, n);
                    inserir();
                });
        } else {
            inserir();
        }
    }

    // Comes after the write because the links to the replaced reservations store this ticket's Id,
    // and before the history because the text mentions the reservation.
    substituirReservas();
    excluirSemaforo();
    // Only a confirmation builds up its sale here. A plain sale adds its item to the state's sale
    // in Gravar, and a contingency sale was opened before the first line.
    if (e.ConfirmarTipo == ctConfirmacao && TVerificacaoImpresso::ModeloConexao(l.Bilhete_Modelo) == false)
        abrirOuEstenderVenda();
    gravarDescontos();
}

// A stored ticket whose printed form was used: the seat is marked on it.
void TGravacaoLinha::marcar()
{
    // Marking a seat does not change what was sold, so the stored type is kept even if the screen
    // would suggest another one.
    tipoBilh = r.TipoBilh;
    if (r.TipoBilh == QLatin1String("13"))
        RaiseErrorFmt(SExcessoBagagem, {l.Bilhete_Numero});
    // A stored "05" stops the confirmation here, while an empty seat or "00" lets it go on.
    if (poltronaMarcada(r.Poltrona))
        RaiseErrorFmt(SJaMarcada, {l.Bilhete_Numero});
    // The permission lifts the one-year limit entirely. Without it, the message shows the sale
    // date of the stored row, not the date of this operation.
    if (!DM->ActionList.Permitido("actMarcarPassagemVencida") && r.Vencida)
        RaiseErrorFmt(SVencida, {l.Bilhete_Numero, r.Venda.toQDate().toString(QStringLiteral("dd/MM/yyyy"))});
    // Looks for a truly empty seat: a row with trip and time whose seat is "00" passes both this
    // test and the one for a marked seat.
    if (!DM->ActionList.Permitido("actMarcarPassagemNaoEmbarcada") && r.ViagemHorPart && r.Poltrona.isEmpty())
        RaiseErrorFmt(SNaoEmbarcada, {l.Bilhete_Numero});
    // Differs from the rule for a new ticket: an operator already stored in the row is enough,
    // even if the agent field on the screen is blank.
    if (r.Operador.isEmpty() && e.AgenteEditavel && e.Agente_CodigoZVD.trimmed().isEmpty())
        RaiseErrorFmt(SAgenteNaoInformado, {l.Bilhete_Numero});
    // The update below does not write the boarding and alighting stops. A different stop on the
    // screen must be refused here, or it would be dropped without notice.
    if (r.CodEmb != l.Embarque_Codigo)
        RaiseErrorFmt(SAlterarParada, {QStringLiteral("o embarque"), l.Bilhete_Numero});
    if (r.Desemb != l.Desembarque_Codigo)
        RaiseErrorFmt(SAlterarParada, {QStringLiteral("o desembarque"), l.Bilhete_Numero});
    // A type "11" ticket stored with a zero fare has nothing to compare. With any other fare it
    // goes through the minimum check like the rest.
    if (!(r.TipoBilh == QLatin1String("11") && r.Tarifa == Currency()))
        verificarTarifaMinima();

    const bool rmdProprio = !r.ModRmd.trimmed().isEmpty() || !r.SerieRmd.trimmed().isEmpty();
    SqlBinds v = valoresTrecho(true);
    v.insert(v.end(), {
                          {"NomePass", l.Passageiro_Nome},
                          {"NumDoc", l.Passageiro_RG},
                          {"OrgExp", l.Passageiro_OrgaoExp},
                          {"Fone", l.Passageiro_Telefone},
                          {"Id", r.Id},
                      });
    QString rmd;
    if (!rmdProprio) {
        // Built from the sale moment, type, class and agency stored in the row, since the ticket
        // was sold earlier. gravarNova, in contrast, uses the values of the current run.
        const QString numRmd = TDM::GerarNumRmd(r.Venda, r.TipoBilh, r.TipLin, r.Class, r.TipoSI, r.CodOAg, r.CodAgExt);
        v.push_back({"NumRmd", numRmd});
        rmd = QStringLiteral(",\n               NumRmd = :NumRmd");
    }
    // The seat is checked again right before the row takes it.
    verificarPoltrona();
    // Changes the trip, seat, passenger and confirming employee only. Fare, sale moment, stops,
    // ticket type and issuing agent remain as they were sold.
    KyExecSQL(c,
              QStringLiteral(R"(
        UPDATE RoDaz.MVDQA50
           SET Empresa = :Empresa,
               CodLin = :CodLin,
               Linha = :CodLin,
               Sentido = :Sentido,
               Categ = :Categ,
               Saida = :Saida,
               HorInic = :HorInic,
               Viagem = :Viagem,
               HorPart = :HorPart,
               CodOrig = :CodOrig,
               CodDes = :CodDes,
               Poltrona = :Poltrona,
               NomePass = :NomePass,
               NumDoc = :NumDoc,
               OrgExp = :OrgExp,
               Fone = :Fone,
               OperConf = :OperConf,
               Agencia = :Agencia,
               MotViag = :MotViag,
               SitBilh = 'N')")
                  + rmd + QStringLiteral(R"(
         WHERE Id = :Id)"),
              v);
    id = r.Id;

    substituirReservas();
    excluirSemaforo();
    // This event is written only for a ticket that already existed and was marked; a ticket
    // written by gravarNova gets none here.
    KyExecSQL(c, QStringLiteral(R"(
        INSERT INTO PassagemEvento (MVDQA50_Id, Usuario_Id, Agencia_Id, Tipo)
        VALUES (:MVDQA50_Id, :Usuario_Id, :Agencia_Id, '2'))"),
              {{"MVDQA50_Id", id}, {"Usuario_Id", x.Usuario_Id}, {"Agencia_Id", x.Secao_Id}});
}

// Returns quietly when the ticket is exempt and leaves the comparison, with its error, to the free
// function of the same purpose. The exemptions that need no query come first.
void TGravacaoLinha::verificarTarifaMinima()
{
    // These codes refer to the type stored in the row. "11" is absent, so a partly paid ticket of
    // that type is still checked, with MeiaTarifa telling the check about it.
    static const QStringList semMinimo = {QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("08"),
                                          QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("13"),
                                          QStringLiteral("14")};
    if (DM->ActionList.Permitido("actMarcarPassagemTarifaMaior") || semMinimo.contains(r.TipoBilh))
        return;
    const QString modelo = l.Bilhete_Modelo.trimmed();
    if (modelo == QLatin1String("CONEXAO"))
        return;
    // Read at the first ticket that gets this far and kept in the context, so a run in which each
    // ticket is exempt earlier never asks for it.
    if (!x.ModelosCortesiaLido) {
        x.ModelosCortesia = GetParametro().AsString(QStringLiteral("ModeloPassagemCortesia"));
        x.ModelosCortesiaLido = true;
    }
    // Spaces around the entries are ignored and empty entries skipped: "A, B,,C" gives A, B and C.
    // Without the emptiness test a blank model would match the gap between two commas.
    for (const QString& m : x.ModelosCortesia.split(QLatin1Char(',')))
        if (!m.trimmed().isEmpty() && m.trimmed() == modelo)
            return;
    if (x.dm->VerificaEstadualRO(l.Embarque_Codigo, l.Desembarque_Codigo)) {
        // Inside that state only an upgrade of category is checked.
        static const QStringList inferiores = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("05"),
                                               QStringLiteral("06")};
        const QString viagem = l.Categoria_Codigo.trimmed();
        // Going from "02" to "07" or "03", or from "07" to "03", counts as an upgrade and is
        // checked. From "03" to "07", or from "01" to "02", does not, and the method returns
        // without comparing fares.
        const bool upgrade =
            (inferiores.contains(r.Categ) && (viagem == QLatin1String("07") || viagem == QLatin1String("03")))
            || (r.Categ == QLatin1String("07") && viagem == QLatin1String("03"));
        if (!upgrade)
            return;
    }

    // Decides which day's fares apply: the travel date searched on the screen when sales by travel
    // date are in force for it, else the sale date. A zero travel date is tested first, so it is
    // never passed to the lookup.
    const bool dataViagem =
        !e.ConsHorario_DataViagem.isZero() && x.dm->VendaPorDataViagemVigencia(e.ConsHorario_DataViagem);
    // The authorised discount of the ticket's printed form lowers the minimum too.
    VerificarTarifaMinima({.ConexaoTarifa = &x.dm->ConnectionLeitura,
                           .ConexaoDesconto = &x.dm->ConnectionLeitura,
                           .ConexaoBilhete = &c,
                           .Linha_Codigo = l.Linha_Codigo,
                           .Origem_Codigo = l.Origem_Codigo,
                           .Destino_Codigo = l.Destino_Codigo,
                           .Embarque_Codigo = l.Embarque_Codigo,
                           .Desembarque_Codigo = l.Desembarque_Codigo,
                           .Categoria_Codigo = l.Categoria_Codigo,
                           .Sentido = l.Sentido,
                           .DataReferencia = dataViagem ? e.ConsHorario_DataViagem.datePart() : e.DataVenda.datePart(),
                           .DataViagem = e.ConsHorario_DataViagem.isZero() ? l.DataHoraViagem.datePart()
                                                                           : e.ConsHorario_DataViagem.datePart(),
                           .DataHoraSaida = l.DataHoraSaida,
                           .Agencia_Codigo = r.CodAgExt,
                           .Funcionario_Id = x.dm->Funcionario_Id(QString(), r.Operador),
                           .TipoVeiculo_Id = x.dm->TipoVeiculo_Id(l.Categoria_Codigo),
                           .Poltrona = l.Poltrona,
                           .Tipos = TKyDescontoTipos{dtEfetivo, dtLimite, dtAutorizado},
                           .TipoAproveitamento = e.TipoAproveitamento,
                           .Bilhete_Empresa = l.Bilhete_Empresa,
                           .Bilhete_Modelo = l.Bilhete_Modelo,
                           .Bilhete_Serie = l.Bilhete_Serie,
                           .Bilhete_Numero = l.Bilhete_Numero,
                           .Chave = chave,
                           .Tarifa = r.Tarifa,
                           .MeiaTarifa = e.IdosoParcial()});
}

// Live reservations of the seat on the same stretch give way to the confirmed ticket.
void TGravacaoLinha::substituirReservas()
{
    // The write connection is used so the replacement belongs to the same transaction as the
    // ticket. The Id of the written row must already be set.
    const std::vector<TReservaSubstituida> reservas = SubstituirReservas(c, l, id, false);
    if (reservas.empty())
        return;
    // One text serves all replaced reservations, since it names only the confirmed ticket, by the
    // key it finally took.
    const QString texto = x.historico(SHistoricoSubstituicaoConfirmacao).Bilhete(chave).Texto();
    for (const TReservaSubstituida& reserva : reservas) {
        // The confirmed ticket is the principal side and the reservation the linked one. Swapping
        // them would break the search in lerRegistro, which goes from the principal to its linked
        // ticket.
        KyExecSQL(c, QStringLiteral(R"(
            INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)
            VALUES (:Principal, :Vinculada, 6))"),
                  {{"Principal", id}, {"Vinculada", reserva.Id}});
        x.dm->GravarHistoricoPassagem(reserva.Id, texto);
    }
    // If several reservations gave way, each has its own link and history, but the confirmed
    // ticket's history names only the last one.
    blocoSubstituicao = THistoricoPassagem::SubstituicaoReserva(reservas.back().Chave);
}

void TGravacaoLinha::excluirSemaforo()
{
    // A line without a hold on its seat has no Id here and nothing to delete. The delete uses the
    // ticket's own connection, so the hold disappears together with the commit that stores the
    // seat.
    if (l.Semaforo_Id > 0)
        KyExecSQL(c, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Id = :Id"), {{"Id", l.Semaforo_Id}});
}

void TGravacaoLinha::abrirOuEstenderVenda()
{
    // The first line to need a sale finds or opens it, and the following lines reuse the number
    // kept in the context. A sale given by the screen skips the search altogether.
    if (x.Venda_Id == 0)
        x.Venda_Id = x.dm->VerificarVendaAberta(SConfirmacao, e.Agencia_Codigo, x.Funcionario_Id);
    // Tickets without a form sequence, such as courtesies, may join an open sale but never cause a
    // new one to be opened.
    const bool semSequencia = e.SemSequencia() || TVerificacaoImpresso::ModeloConexao(l.Bilhete_Modelo);
    if (x.Venda_Id == 0 && !semSequencia) {
        x.Venda_Id = x.dm->GravarVenda(SConfirmacao, x.dm->Seccionamento_Id(e.Agencia_Codigo), x.Funcionario_Id);
        x.VendaAberta = true;
    }
    // Reached by a ticket without sequence when no sale is open: it is stored without a payment
    // plan, and the run is not marked as having moved a sale.
    if (x.Venda_Id == 0)
        return;
    if (!e.Impresso.Utilizado && !semSequencia) {
        // The form's own Id is preferred when the check read the form of this line. Otherwise the
        // item is recorded through the four parts of the ticket key.
        if (const int impresso = impressoVerificado(); impresso > 0)
            x.dm->GravarVendaItem(x.Venda_Id, id, impresso);
        else
            x.dm->GravarVendaItem(x.Venda_Id, l.Bilhete_Empresa, l.Bilhete_Modelo, l.Bilhete_Serie,
                                  QString::number(l.Bilhete_Numero));
    }
    // The plan is written for a ticket that got no sale item too, as long as there is a sale. Each
    // ticket has its own plan, charged to the company of its key.
    const auto plano = KyReadQuery(c, QStringLiteral(R"(
        INSERT INTO PlanoAcerto (PlanoPagto_Id, Valor, ValorPago, PessoaEmpresa_Id)
        VALUES (10, :Valor, :Valor, :PessoaEmpresa_Id))"),
                                   {{"Valor", l.Total}, {"PessoaEmpresa_Id", x.empresa(l.Bilhete_Empresa)}});
    plano->ExecSQL();
    // The link needs the Id generated by the insert above, which is why that query object is kept
    // instead of being run through KyExecSQL.
    KyExecSQL(
        c,
        QStringLiteral("INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) VALUES (:Venda_Id, :PlanoAcerto_Id)"),
        {{"Venda_Id", x.Venda_Id}, {"PlanoAcerto_Id", int(plano->LastInsertId())}});
    x.VendaMovimentada = true;
}

// Uses the number actually taken, not the one on the line. For a reservation whose number moved
// from 120 to 121 while being stored, the discounts go under 121.
void TGravacaoLinha::gravarDescontos()
{
    GravarDescontosPassagem({.Connection = &c,
                             .Empresa = l.Bilhete_Empresa,
                             .Modelo = l.Bilhete_Modelo,
                             .Serie = l.Bilhete_Serie,
                             .Bilhete = QString::number(numero),
                             .Agencia = e.Agencia_Codigo,
                             .UsuarioZVD = e.Agente_CodigoZVD,
                             .Nome = l.Passageiro_Nome,
                             .Telefone = l.Passageiro_Telefone,
                             .DataHoraGravacao = x.DataHoraVenda},
                            l);
}

// Carries the trip and seat over to the ticket linked to a stored one. A newly inserted ticket has
// no linked Id, so nothing happens for it; the state must also ask for the linked write.
void TGravacaoLinha::gravarGratuidadeVinculada()
{
    const int vinculada = r.Vinculada_Id;
    if (vinculada <= 0 || !e.PassagemVinculada_Gravar)
        return;
    // Besides proving that the row exists, this locks it, so it cannot be removed between the test
    // and the update.
    if (KyScalar(c, QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Id = :Id FOR UPDATE"), {{"Id", vinculada}})
            .isNull())
        RaiseError(SPassagemNaoEncontrada);
    SqlBinds v = valoresTrecho(true);
    v.push_back({"Id", vinculada});
    // Only the trip, seat and confirmation data are copied. The linked ticket keeps its own
    // passenger, fare and stops of boarding and alighting.
    KyExecSQL(c, QStringLiteral(R"(
        UPDATE RoDaz.MVDQA50
           SET Empresa = :Empresa,
               CodLin = :CodLin,
               Linha = :CodLin,
               Sentido = :Sentido,
               Categ = :Categ,
               Saida = :Saida,
               HorInic = :HorInic,
               Viagem = :Viagem,
               HorPart = :HorPart,
               CodOrig = :CodOrig,
               CodDes = :CodDes,
               Poltrona = :Poltrona,
               OperConf = :OperConf,
               Agencia = :Agencia,
               MotViag = :MotViag,
               SitBilh = 'N'
         WHERE Id = :Id)"),
              v);
    if (e.ConfirmarTipo == ctConfirmacao)
        x.dm->GravarHistoricoPassagem(vinculada,
                                      x.historico(SHistoricoConfirmacao)
                                          .Partida(l.Linha_Codigo, x.descricaoLinha(l.Linha_Codigo), l.DataHoraSaida)
                                          .Texto());
}

int TGravacaoLinha::impressoVerificado() const
{
    // For a fiscal printer's model the check reads no form and leaves the state's one as it was:
    // only a form of this line's own key is taken.
    const TImpresso& i = e.Impresso;
    // The line's texts are trimmed before comparing, but the form's are used as they stand. All
    // four parts of the key must agree, so a form left by the previous line is not charged to this
    // one.
    const bool desta = e.ConfirmarTipo == ctConfirmacao && i.Bilhete_Numero == l.Bilhete_Numero
                       && i.Empresa_Codigo == l.Bilhete_Empresa.trimmed()
                       && i.Modelo_Codigo == l.Bilhete_Modelo.trimmed() && i.Serie_Codigo == l.Bilhete_Serie.trimmed();
    return desta ? i.ProdutoIndividual_Id : 0;
}

bool TGravacaoLinha::numeroDeReserva() const
{
    // All three conditions count: the same model and series in a confirmation keep the number
    // shown on the line and go through the normal lookup.
    return e.ConfirmarTipo == ctVenda && l.Bilhete_Modelo.trimmed() == QLatin1String("RESERVA")
           && l.Bilhete_Serie.trimmed() == QLatin1String("99999");
}

TPassagemGravada TGravacaoLinha::Gravar()
{
    // Schedule and seat are checked before the ticket row is locked, so a line refused for either
    // reason does not hold that row.
    verificarHorario();
    verificarPoltrona();
    // A number of the reservation series is taken anew: a row at the number the line showed is
    // another workstation's.
    if (!numeroDeReserva())
        r = lerRegistro(c, chave);
    // Applies to each kind of sale: a cancelled or returned ticket is neither overwritten nor
    // marked.
    if (r.Existe && passagemLegado::SituacaoEncerrada(r.SitBilh))
        RaiseError(SPassagemCanceladaDevolvida);
    // The check receives the state's form record, whose Utilizado flag then selects the path
    // below. It must therefore run before that choice.
    if (e.ConfirmarTipo == ctConfirmacao)
        TVerificacaoImpresso::VerificarImpresso(l.Bilhete_Empresa, l.Bilhete_Modelo, l.Bilhete_Numero, l.Bilhete_Serie,
                                                e.Agencia_Codigo, e.LinhaConexao, e.Impresso);
    // A used form alone is not enough to mark: without a stored row the ticket is inserted. A
    // stored row with an unused form is overwritten, and only a stored row with a used form is
    // marked.
    if (!r.Existe || !e.Impresso.Utilizado)
        gravarNova();
    else
        marcar();

    // Placed after both write paths, because either of them may have supplied the ticket Id the
    // authorisation is tied to.
    if (e.PassagemCortesiaAutorizada)
        KyExecSQL(c, QStringLiteral(R"(
            INSERT INTO CortesiaAutorizacaoPassagem (CortesiaAutorizacao_Id, MVDQA50_Id)
            VALUES (:CortesiaAutorizacao_Id, :MVDQA50_Id))"),
                  {{"CortesiaAutorizacao_Id", e.DadosCortesia.Id}, {"MVDQA50_Id", id}});

    switch (e.ConfirmarTipo) {
    case ctConfirmacao:
        // Comes after the choice between writing and marking, which depends on whether the form
        // had been used before this confirmation.
        x.dm->MarcarImpressoComoUtilizado(l.Bilhete_Empresa, l.Bilhete_Modelo, l.Bilhete_Serie, l.Bilhete_Numero);
        // For a stored row the history gets the key as the row holds it, which may differ in case
        // from the line's. The block about a replaced reservation is empty when none gave way.
        TDM::GravarHistoricoPassagem(c, id, chaveGravada(),
                                     x.historico(SHistoricoConfirmacao)
                                         .Partida(l.Linha_Codigo, x.descricaoLinha(l.Linha_Codigo), l.DataHoraSaida)
                                         .Bloco(blocoSubstituicao)
                                         .Texto());
        x.dm->LogBanco(SSistema, SConfirmacao, QString::number(id), QString(), 1);
        break;
    case ctVenda:
        // Takes the sale from the state, not from the context: for this kind the context's sale
        // number stays 0.
        x.dm->GravarVendaItemReserva(e.Venda_Id, id);
        // The row is read back on the writing connection, so the values passed on with the
        // contract are those just stored in this transaction.
        if (tipoBilh == QLatin1String("02") || tipoBilh == QLatin1String("14")) {
            const auto passagem =
                KyOpenQuery(c, QStringLiteral("SELECT * FROM RoDaz.MVDQA50 WHERE Id = :Id"), {{"Id", id}});
            x.dm->GravarPassagemTemp(*passagem, e.Contrato);
        }
        break;
    case ctBPeContingencia:
        // Every ticket of the sale waits for the BP-e emitter with an item of its own.
        GravarVendaItemBPe(x.Venda_Id, id);
        // Ties the issued ticket to its voucher line, which lets a later contingency sale of the
        // same voucher be put into this sale.
        if (e.TipoAtendimento == ctALP)
            KyExecSQL(c,
                      QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES "
                                     "(:AlpPassagem_Id, :MVDQA50_Id)"),
                      {{"AlpPassagem_Id", e.AlpPassagem_Id}, {"MVDQA50_Id", id}});
        break;
    }

    gravarGratuidadeVinculada();

    // The key returned is the final one, including a reservation number taken anew, so the caller
    // should use it instead of the number still shown on the screen.
    TPassagemGravada g;
    g.Id = id;
    g.Linha = l.RecNo;
    g.Empresa = chave.Codigo;
    g.Modelo = chave.Modelo;
    g.Serie = chave.Serie;
    g.Bilhete = chave.Bilhete;
    g.Poltrona = l.Poltrona;
    return g;
}

// The sale a contingency sale goes into: the one of a ticket of the same voucher already sent
// to the emitter, else a new one.
void abrirVendaContingencia(TContexto& x)
{
    // Runs inside the retried block, before the first ticket. A sale opened by an attempt that was
    // undone is thus searched for or opened again.
    const TEstadoConfirmacao& e = *x.e;
    x.Venda_Id = 0;
    if (e.AlpPassagem_Id > 0)
        x.Venda_Id = PegarVendaContingenciaAlp(e.AlpPassagem_Id);
    if (x.Venda_Id == 0) {
        x.Venda_Id = x.dm->GravarVenda(SConfirmacao, x.dm->Seccionamento_Id(e.Agencia_Codigo), x.Funcionario_Id);
        // Left false when the voucher's earlier sale is reused, which keeps the payment step from
        // charging that sale a second time.
        x.VendaAberta = true;
    }
    x.VendaMovimentada = true;
}

// The operations log of the agencies listed in "SeccLogConfPassagem".
void registrarConfPassagem(TContexto& x, const TLinhaGravacao& ultima, const TPassagemGravada& gravada)
{
    // The empty code is excluded first because any text contains the empty string; without that
    // test a screen with no agency would be logged for whatever list is configured.
    const QString agencia = x.e->Agencia_Codigo;
    if (agencia.isEmpty() || !GetParametro().AsString(QStringLiteral("SeccLogConfPassagem")).contains(agencia))
        return;
    // One entry covers the run and names only its last ticket. The number goes through an integer,
    // so a stored "000123" is logged as 123.
    const QStringList partes = {
        QStringLiteral("Confirmação: ") + x.Secao_Codigo,
        QStringLiteral("Emissão: ") + agencia,
        QStringLiteral("Empresa: ") + ultima.Bilhete_Empresa,
        QStringLiteral("Modelo: ") + ultima.Bilhete_Modelo,
        QStringLiteral("Série: ") + ultima.Bilhete_Serie,
        QStringLiteral("Bilhetes: ") + QString::number(gravada.Bilhete.toInt()),
    };
    x.dm->LogBanco(SSistema, QStringLiteral("ConfPassagem"), partes.join(QStringLiteral(", ")), QString(), 1);
}

} // namespace gravacao_confirmacao

using gravacao_confirmacao::tipoLista;

// ---- Ticket-type predicates

bool TEstadoConfirmacao::Jovem() const
{
    // As with most of the predicates here, either the text chosen in the list or the kind of
    // attendance is sufficient; they need not agree.
    return tipoLista(*this, u"Jovem") || TipoAtendimento == ctJovem;
}
bool TEstadoConfirmacao::Militar() const
{
    return tipoLista(*this, u"Militar") || TipoAtendimento == ctMilitar;
}
bool TEstadoConfirmacao::IdosoGratuito() const
{
    return tipoLista(*this, u"Idoso gratuito") || TipoAtendimento == ctIdosoGratuito;
}
bool TEstadoConfirmacao::IdosoParcial() const
{
    return tipoLista(*this, u"Idoso parcial") || TipoAtendimento == ctIdosoParcial;
}
bool TEstadoConfirmacao::Cortesia() const
{
    // The only predicate that depends on the list alone. An authorised courtesy is a separate flag
    // and does not make this true.
    return tipoLista(*this, u"Cortesia");
}
bool TEstadoConfirmacao::EstudanteParcial() const
{
    return tipoLista(*this, u"Estudante parcial") || TipoAtendimento == ctEstudanteParcial;
}
bool TEstadoConfirmacao::AcaoPromocional() const
{
    return tipoLista(*this, u"Ação promocional") || TipoAtendimento == ctAcaoPromocional;
}
bool TEstadoConfirmacao::SemSequencia() const
{
    // A young passenger's ticket counts only when it is not the partial one; the partial elderly
    // and student tickets are not included. Such a ticket gets no sale item and does not open a
    // sale.
    return Militar() || IdosoGratuito() || (Jovem() && !TipoBilheteJovemParcial) || Cortesia()
           || Modelo.trimmed() == QLatin1String("CONEXAO");
}

// ---- The write-out

TResultadoGravacao TGravacaoConfirmacao::Gravar(DataSet& Passagens, TEstadoConfirmacao& Estado,
                                                const TProgressoGravacao& Progresso)
{
    using namespace gravacao_confirmacao;
    const std::vector<TLinhaGravacao> linhas = lerLinhas(Passagens);

    TContexto x;
    x.dm = DM;
    // The tickets are written through this connection, and the row locks belong to it. Moving a
    // write to another connection would take it out of the transaction and could make it wait for
    // those locks.
    x.c = &DM->Connection;
    x.e = &Estado;
    const TKySession& s = GetSession();
    x.Secao_Codigo = s.GetAsString("Seccionamento_Codigo");
    x.Secao_Id = s.GetAsInteger("Seccionamento_Id");
    x.Funcionario_CodigoZVD = s.GetAsString("Funcionario_CodigoZVD");
    x.Funcionario_Id = s.GetAsInteger("Funcionario_Id");
    x.Usuario_Id = s.GetAsInteger("Usuario_Id");
    // Without an agency on the screen the session's section supplies the local time. This can
    // differ from the server's moment taken next, which serves the history and the schedule
    // checks.
    x.DataHoraVenda =
        DM->Seccionamento_DataHora(Estado.Agencia_Codigo.isEmpty() ? x.Secao_Codigo : Estado.Agencia_Codigo);
    x.DataHoraServidor = KyScalar(*x.c, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    x.TipoRmd =
        KyScalar(*x.c, QStringLiteral("SELECT TipoRmd FROM PessoaFuncionario WHERE CodigoZVD = :CodigoZVD LIMIT 1"),
                 {{"CodigoZVD", Estado.Agente_CodigoZVD}})
            .toString();
    // Remembered before the run, because an open sale may be found or created later. Only a
    // confirmation that began without a sale is offered payment at the end.
    const bool semVendaDada = Estado.Venda_Id == 0;
    if (Estado.ConfirmarTipo == ctConfirmacao)
        x.Venda_Id = Estado.Venda_Id;

    // Created once for all attempts, outside the retried block, so its completed schedule checks
    // survive a restart.
    x.Verificacao.emplace(x.DataHoraServidor.datePart(), Estado.ConsHorario_Agencia, x.Funcionario_CodigoZVD,
                          Estado.PodeSobreporReserva);

    TResultadoGravacao resultado;
    // Kept apart because the run changes the sale number in the context. Each new attempt must
    // start from the given sale, not from one whose creation was undone.
    const int vendaDada = x.Venda_Id;
    // A deadlock or a lock-wait timeout (two workstations locking two departures in turn) starts
    // the whole write-out over; a seat another workstation took meanwhile is then refused by its
    // check.
    KyRetryOnDeadlock(*x.c, [&] {
        // The block may run several times, so whatever an earlier attempt collected is reset
        // first. Otherwise the result would list tickets twice or point to a sale that no longer
        // exists.
        resultado.Passagens.clear();
        x.Venda_Id = vendaDada;
        x.VendaMovimentada = false;
        x.VendaAberta = false;
        if (Estado.ConfirmarTipo == ctBPeContingencia)
            abrirVendaContingencia(x);
        const int total = int(linhas.size());
        for (int i = 0; i < total; ++i) {
            // A new object for each line and each attempt, so no key, number or row Id survives
            // from an attempt that was undone.
            TGravacaoLinha linha(x, linhas[std::size_t(i)]);
            resultado.Passagens.push_back(linha.Gravar());
            // Called after each stored ticket with a count starting at 1. Answering false raises
            // EAbort out of the block and on to the caller, unlike a cancelled payment, which is
            // caught further down.
            if (Progresso && !Progresso(i + 1, total))
                throw EAbort();
        }
        // With no lines there is no last ticket to name, and calling back on an empty list would
        // be undefined.
        if (!linhas.empty())
            registrarConfPassagem(x, linhas.back(), resultado.Passagens.back());
    });

    // For a plain sale this is 0, since its sale number stays in the state and never enters the
    // context.
    resultado.Venda_Id = x.Venda_Id;
    resultado.VendaMovimentada = x.VendaMovimentada;
    if (Estado.ConfirmarTipo == ctBPeContingencia)
        Estado.Venda_Id = x.Venda_Id;

    // The payment runs after the commit, so the card program's own connection sees the sale.
    try {
        // A contingency sale is charged without asking, but only for normal attendance and only if
        // this run opened it. The confirmation branch asks first and charges only on the answer
        // No, which is the default; Yes leaves the sale open for more tickets.
        if (Estado.ConfirmarTipo == ctBPeContingencia && Estado.TipoAtendimento == ctNormal && x.VendaAberta) {
            ReceberVenda(x.Venda_Id, Estado);
            resultado.VendaConfirmada = true;
        } else if (Estado.ConfirmarTipo == ctConfirmacao && semVendaDada && x.VendaMovimentada && x.Venda_Id > 0
                   && MessageDlgDef(SContinuarConfirmando, mtConfirmation, {mbYes, mbNo}, mbNo) == mrNo) {
            ReceberVenda(x.Venda_Id, Estado);
            // Reached only if the payment returned without an exception, so a cancelled payment
            // leaves the flag as it was.
            resultado.VendaConfirmada = true;
        }
    } catch (const EAbort&) {
        // The tickets are stored; the open sale is offered again when the screen closes.
    }
    return resultado;
}

// Only prepares the questions and messages for the data module, which carries out the payment.
// Call it after the commit and with a sale that is already stored.
void TGravacaoConfirmacao::ReceberVenda(int Venda_Id, const TEstadoConfirmacao& Estado)
{
    using namespace gravacao_confirmacao;
    TRecebimentoVenda r;
    r.PerguntaCartao = SChamarCartao;
    // The question about the card program defaults to No, so a hurried confirmation does not start
    // it.
    r.PerguntaPadraoSim = false;
    r.MsgNaoConcluida = SNaoConcluida;
    r.AvisarAoCancelar = true;
    if (Estado.ConfirmarTipo == ctBPeContingencia) {
        // The permission is asked when the function is called, not when it is stored. A
        // confirmation leaves this function and its refusal message at their defaults.
        r.PodeCartao = [] { return DM->ActionList.Permitido("actRealizarPagamentoBPeContingenciaTEF"); };
        r.MsgSemPermissao = SSemPermissaoCartao;
    }
    DM->ReceberVenda(Venda_Id, r);
}
