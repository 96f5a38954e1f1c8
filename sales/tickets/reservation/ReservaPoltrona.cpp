// The seat reservation window's rules and rows, without its widgets.

#include "ReservaPoltrona.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyFusoHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "LinhasPassagem.h"
#include "PassagemLegado.h"
#include "VerificacaoVenda.h"
#include "uEvento.h"
#include "uParametro.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTimeZone>

// Named, not anonymous: the library is compiled in batches of files.
namespace reserva_poltrona {

const QString SIdosoExecutivo = QStringLiteral("Não é possível confirmar passagem idoso em carro executivo");
const QString SMultiEmpresa =
    QStringLiteral("Não é possível mais emitir passagens multi-empresa!\rFavor emitir passagens da mesma empresa!\r");
const QString SCategoriaItinerario =
    QStringLiteral("Operação não permitida.\rCategoria '%s' é diferente do itinerário escolhido. ");
const QString SCategoriaAnterior =
    QStringLiteral("Operação não permitida.\rA categoria '%s' é diferente da categoria da reserva anterior '%s'. ");
const QString SSomenteEspeciais =
    QStringLiteral("As poltronas livres para este horário estão disponíveis somente para poltronas especiais.");

// The fields whose required flag ExigirPassageiroReserva switches as a group; Montar fills the
// same four from the default passenger.
const char* const SCamposPassageiro[] = {"Passageiro_Nome", "Passageiro_Telefone", "Passageiro_OrgaoExpedidor",
                                         "Passageiro_Identidade"};

// Turns a moment into whole milliseconds so that two moments compare as integers. Reading both as
// UTC keeps daylight-saving jumps out of it: the same clock reading gives the same number on
// either side of the comparison.
qint64 msReserva(TDateTime t)
{
    return QDateTime(t.toQDate(), t.toQTime(), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Refuses an ordinary reservation when the seats left are needed for the special quotas. With 4
// special seats, 1 of them sold, 3 are still kept; with 5 free and 2 newly marked, 5 - 2 = 3, so 3
// >= 3 raises. With only 1 newly marked, 3 >= 4 is false and the reservation passes.
void verificarPoltronasEspeciais(const TMarcacaoReserva& m)
{
    const int especiais = m.PoltronaEspecialIdoso + m.PoltronaEspecialJovem + m.PoltronaEspecialDeficiente;
    // A schedule without special seats leaves here, before the gratuities are counted in the
    // database.
    if (m.PoltronaEspecialIdoso <= 0 && m.PoltronaEspecialJovem <= 0 && m.PoltronaEspecialDeficiente <= 0)
        return;
    const passagemLegado::TGratuidades g =
        passagemLegado::Gratuidades(DM->Connection, m.Linha_Codigo, m.Sentido, m.DataHoraSaida);
    const int vendidas = g.Idoso + g.Jovem + g.Deficiente;
    const TDateTime agora = DM->Seccionamento_DataHora(m.Agencia_Codigo);
    // The quotas hold only up to this moment. With DataHoraInicial at 14:00 and the parameter at
    // 180, the limit is 11:00, and from 11:00 exactly the kept seats no longer stop anyone.
    const TDateTime limite =
        SomarMinutos(m.DataHoraInicial, -GetParametro().AsInteger(QStringLiteral("MinAntConfPasIdosoDeficiente")));
    if (msReserva(agora) >= msReserva(limite))
        return;
    // Kept seats beyond the free ones (a gratuity sold on an ordinary seat) leave none for an
    // ordinary reservation either.
    if (especiais - vendidas >= m.PoltronasLivres - m.MarcacoesNovas)
        RaiseError(SSomenteEspeciais);
}

// A text shorter than the limit comes back whole. Montar uses it to keep composed texts within the
// string sizes declared in CriarCamposReserva.
QString cortar(const QString& texto, int tamanho)
{
    return texto.left(tamanho);
}

} // namespace reserva_poltrona

using namespace reserva_poltrona;

const QStringList& TiposDocumentoReserva()
{
    // Built once, on the first call, so the reference returned stays valid while the program runs.
    static const QStringList tipos = {QStringLiteral("RG"), QStringLiteral("CNH"), QStringLiteral("CTPS"),
                                      QStringLiteral("PASSAPORTE"), QStringLiteral("OUTROS")};
    return tipos;
}

void CriarCamposReserva(TKyClientDataSet& cdsReserva)
{
    // Montar cuts the line description to 65 and the section names to 30, so a change of those
    // sizes must be made in both places. Montar also looks the columns up by name and leaves the
    // price and discount ones unset.
    cdsReserva.Criar({
        {"Viagem_Id", ftInteger},
        {"Empresa_Codigo", ftString, 5},
        {"Linha_Codigo", ftString, 5},
        {"Linha_Descricao", ftString, 65},
        {"Sentido", ftString, 5},
        {"Categoria_Codigo", ftString, 2},
        {"Origem_Codigo", ftString, 4},
        {"Destino_Codigo", ftString, 4},
        {"Embarque_Codigo", ftString, 4},
        {"Desembarque_Codigo", ftString, 4},
        {"Origem_Nome", ftString, 30},
        {"Destino_Nome", ftString, 30},
        {"Embarque_Nome", ftString, 30},
        {"Desembarque_Nome", ftString, 30},
        {"DataSaida", ftDate},
        {"HoraSaida", ftTime},
        {"DataHoraSaida", ftDateTime},
        {"DataViagem", ftDate},
        {"HoraViagem", ftTime},
        {"DataHoraViagem", ftDateTime},
        {"Poltrona", ftInteger, 0, "Poltrona", 2},
        {"Passageiro_Nome", ftString, 30, "Nome do passageiro", 30},
        {"Passageiro_Telefone", ftString, 12, "Telefone", 15},
        {"Passageiro_OrgaoExpedidor", ftString, 10, "Tipo de documento", 10},
        {"Passageiro_Identidade", ftString, 15, "Número do documento", 15},
        {"Semaforo_Id", ftInteger},
        {"Tarifa", ftCurrency},
        {"Seguro", ftCurrency},
        {"Adicional", ftCurrency},
        {"TaxaEmbarque", ftCurrency},
        {"DescontoRecurso", ftCurrency},
        {"DescontoEfetivo", ftCurrency},
        {"DescontoAutorizado", ftCurrency},
        {"DescontoLimite", ftCurrency},
    });
    // Display only: seat 7 shows as 07, while the stored value stays an integer.
    cdsReserva.FieldByName("Poltrona").setDisplayFormat(QStringLiteral("00"));
    for (const char* nome : {"HoraSaida", "HoraViagem"})
        cdsReserva.FieldByName(nome).OnGetText = [](Field& f, QString& t, bool d) { GetEvento().HoraGetText(f, t, d); };
    // In these formats mm is the month and nn the minutes.
    for (const char* nome : {"DataHoraSaida", "DataHoraViagem"})
        cdsReserva.FieldByName(nome).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // The handlers capture nothing and ask for the shared event object at each call, so they hold
    // no reference that could expire before the dataset does.
    cdsReserva.FieldByName("Passageiro_Nome").OnSetText = [](Field& f, const QString& t) {
        GetEvento().NomePessoaSetText(f, t);
    };
    cdsReserva.FieldByName("Passageiro_Telefone").OnSetText = [](Field& f, const QString& t) {
        GetEvento().TelefoneSetText(f, t);
    };
    cdsReserva.FieldByName("Passageiro_OrgaoExpedidor").OnSetText = [](Field& f, const QString& t) {
        GetEvento().OrgaoExpedidorSetText(f, t);
    };
    cdsReserva.FieldByName("Passageiro_Identidade").OnSetText = [](Field& f, const QString& t) {
        GetEvento().IdentidadeSetText(f, t);
    };
}

// Montar switches the requirement off and does not switch it back on, so a caller that wants the
// passenger mandatory must call this with true after the rows are built.
void ExigirPassageiroReserva(TKyClientDataSet& cdsReserva, bool Exigir)
{
    for (const char* nome : SCamposPassageiro)
        cdsReserva.FieldByName(nome).setRequired(Exigir);
}

// The rules run in order and the first one broken raises, so only one message is shown. The
// special-seat rule comes last because it may query the database.
void ValidarMarcacaoReserva(const TMarcacaoReserva& m)
{
    // The parameter is searched as plain text for the category code. The blank test is needed
    // because every text contains the empty string, which would refuse any row without a category.
    if (m.MarcacaoIdosoParcial && !m.Categoria_Codigo.isEmpty()
        && GetParametro().AsString(QStringLiteral("CategoriaNaoMarcaIdosoParcial")).contains(m.Categoria_Codigo))
        RaiseError(SIdosoExecutivo);
    // A blank Empresa_Nome sets no company to match; otherwise the names are compared without
    // regard to case.
    if (!m.Empresa_Nome.isEmpty() && m.Empresa_Nome.compare(m.Horario_Empresa_Nome, Qt::CaseInsensitive) != 0)
        RaiseError(SMultiEmpresa + m.Empresa_Nome);
    if (!m.CategoriaZVD.isEmpty() && !m.AlpTelevenda) {
        // At 0 the categories are compared by grade, and only a higher one is refused: grade 3
        // against 2 raises, while 2 or 1 against 2 passes. With any other value the frame's
        // category must equal CategoriaZVD exactly.
        if (m.CategoriaZVD_ValidarPelaReservaAnterior == 0) {
            if (DM->VerificarCategoriaNota(m.Categoria_Codigo) > DM->VerificarCategoriaNota(m.CategoriaZVD))
                RaiseErrorFmt(SCategoriaItinerario, {m.Categoria_Codigo});
        } else if (m.Frame_Categoria_Codigo != m.CategoriaZVD) {
            RaiseErrorFmt(SCategoriaAnterior, {m.Frame_Categoria_Codigo, m.CategoriaZVD});
        }
    }
    verificarPoltronasEspeciais(m);
}

TMontagemReserva::TMontagemReserva(TKyClientDataSet& cdsReserva, const TContextoReserva& Contexto)
    : FReserva(cdsReserva), FContexto(Contexto)
{
}

// Rebuilds the dataset from the marked seats in three stages: check each seat and refresh its
// hold, look up names and descriptions, then write the rows. An exception in the first two stages
// leaves the previous rows in place, though holds already refreshed are not undone here.
void TMontagemReserva::Montar(const std::vector<TMarcacaoLinha>& Marcacoes)
{
    const TVerificacaoVenda verificacao(TDateTime(), FContexto.Agencia_Codigo,
                                        GetSession().GetAsString("Funcionario_CodigoZVD"),
                                        FContexto.PodeSobreporReserva);
    for (const TMarcacaoLinha& m : Marcacoes) {
        verificacao.VerificarPoltrona(m);
        DM->AtualizarSemaforo(m.Semaforo_Id);
    }
    // Optional, and called once after the whole list has been checked; the dataset still has its
    // previous rows at this point.
    if (OnSemaforosAtualizados)
        OnSemaforosAtualizados();

    // The section names of every row in one statement, and each line's description once.
    QSet<QString> codigos;
    for (const TMarcacaoLinha& m : Marcacoes)
        for (const QString& c : {m.Origem_Codigo, m.Destino_Codigo, m.Embarque_Codigo, m.Desembarque_Codigo})
            if (!c.trimmed().isEmpty())
                codigos.insert(c.trimmed());
    QHash<QString, QString> nomes;
    // With no codes the statement would end in an empty IN list, which is not valid SQL.
    if (!codigos.isEmpty()) {
        SqlBinds binds;
        QList<Variant> lista;
        for (const QString& c : codigos)
            lista << c;
        const auto q = KyOpenQuery(DM->Connection,
                                   QStringLiteral("SELECT Codigo, Nome FROM Seccionamento WHERE Codigo IN (")
                                       + KyBindList("Codigo", lista, binds) + QStringLiteral(")"),
                                   binds);
        for (q->First(); !q->Eof(); q->Next())
            nomes.insert(q->FieldByName("Codigo").AsString(), q->FieldByName("Nome").AsString());
    }
    // A four-character code and the separator take 7 of the 30 characters, leaving 23 for the
    // name. A code that was not found yields just the code and the separator.
    const auto nome = [&](const QString& codigo) {
        const QString c = codigo.trimmed();
        return cortar(c + QStringLiteral(" - ") + nomes.value(c), 30);
    };
    QHash<QString, QString> descricoes;
    const auto descricao = [&](const QString& linha) {
        auto it = descricoes.find(linha);
        if (it == descricoes.end())
            it = descricoes.insert(linha, DM->Linha_Descricao(linha));
        return *it;
    };

    const TPassageiroReserva& p = FContexto.Passageiro;
    // The name alone decides: a default passenger with a telephone or document but no name is not
    // copied to the rows.
    const bool passageiro = !p.Nome.trimmed().isEmpty();
    // A row still in edit is discarded, since all rows are about to be replaced.
    if (FReserva.IsEditing())
        FReserva.Cancel();
    // Must come before the first Post, because rows without a default passenger are posted with
    // these fields blank.
    ExigirPassageiroReserva(FReserva, false);
    // Declared outside the try so that bound controls stay quiet during the cleanup in the catch
    // as well; they are released on leaving the method, by return or by exception.
    const DisabledControls quieto(FReserva);
    try {
        FReserva.EmptyDataSet();
        for (const TMarcacaoLinha& m : Marcacoes) {
            FReserva.Append();
            const auto texto = [&](const char* campo, const QString& v) { FReserva.FieldByName(campo).setAsString(v); };
            const auto momento = [&](const char* campo, TDateTime v) { FReserva.FieldByName(campo).setAsDateTime(v); };
            FReserva.FieldByName("Viagem_Id").setAsInteger(m.Viagem_Id);
            texto("Empresa_Codigo", m.Empresa_Codigo);
            texto("Linha_Codigo", m.Linha_Codigo);
            texto("Linha_Descricao", cortar(descricao(m.Linha_Codigo), 65));
            texto("Sentido", m.Sentido);
            texto("Categoria_Codigo", m.Categoria_Codigo);
            texto("Origem_Codigo", m.Origem_Codigo);
            texto("Destino_Codigo", m.Destino_Codigo);
            texto("Embarque_Codigo", m.Embarque_Codigo);
            texto("Desembarque_Codigo", m.Desembarque_Codigo);
            texto("Origem_Nome", nome(m.Origem_Codigo));
            texto("Destino_Nome", nome(m.Destino_Codigo));
            texto("Embarque_Nome", nome(m.Embarque_Codigo));
            texto("Desembarque_Nome", nome(m.Desembarque_Codigo));
            // Each moment is stored three times, as date, as time and whole, all from the same
            // value, so the three columns agree.
            momento("DataSaida", m.DataHoraSaida.datePart());
            momento("HoraSaida", m.DataHoraSaida.timePart());
            momento("DataHoraSaida", m.DataHoraSaida);
            momento("DataViagem", m.DataHoraViagem.datePart());
            momento("HoraViagem", m.DataHoraViagem.timePart());
            momento("DataHoraViagem", m.DataHoraViagem);
            FReserva.FieldByName("Poltrona").setAsInteger(m.Poltrona);
            FReserva.FieldByName("Semaforo_Id").setAsInteger(m.Semaforo_Id);
            if (passageiro) {
                // Stored as given: the default passenger was checked where it was typed.
                texto("Passageiro_Nome", p.Nome);
                texto("Passageiro_Telefone", p.Telefone);
                texto("Passageiro_OrgaoExpedidor", p.OrgaoExpedidor);
                texto("Passageiro_Identidade", p.Identidade);
            }
            FReserva.Post();
        }
        FReserva.First();
    } catch (...) {
        // Drops the half-filled row so the dataset does not stay in edit. Rows posted before the
        // error remain, and the caller receives the exception.
        if (FReserva.IsEditing())
            FReserva.Cancel();
        throw;
    }
}
