/*
 * Adapts the schedule restriction dialog to a single trip, adding an optional end date and time to
 * each itinerary row. The overrides point the base class's lookups and loading at the trip's own
 * stops, found through Dono.Id, and give it the two extra columns. The toolbar button fills the
 * end of all marked rows at once, while BeforePost guards rows typed by hand. Dono must be set
 * before Preparar, as both AbrirViagemRestricao functions ensure.
 */
#include "uViagemRestricao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDateTimeDlg.h"
#include "KyMessages.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uEvento.h"

#include <QScopeGuard>
#include <QStyle>

#include <memory>

TFViagemRestricao::TFViagemRestricao(QWidget* AOwner) : TFBaseHorarioRestricao(AOwner)
{
    setObjectName(QStringLiteral("FViagemRestricao"));
    setWindowTitle(QStringLiteral("Adicionar restrições à viagem"));
    navItinerarioVencimento =
        navItinerario->AddButton(QStringLiteral("navItinerarioVencimento"), QStringLiteral("Vencimento"),
                                 style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navItinerarioVencimento->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navItinerarioVencimento->OnClick = [this](QObject*) { navItinerarioVencimentoClick(); };
    // An end is a date and a time together, or neither.
    cdsItinerario->BeforePost = [this](DataSet&) {
        Field& data = cdsItinerario->FieldByName("DataFinal");
        Field& hora = cdsItinerario->FieldByName("HoraFinal");
        // The error goes to the empty half of the pair, the one the user has to fill in. A row
        // with both halves empty passes and has no end.
        if (!data.IsNull() && hora.IsNull())
            RaiseFieldErrorFmt(&hora, QStringLiteral("O campo '%s' não pode ficar em branco."),
                               {QStringLiteral("Hora final")});
        if (data.IsNull() && !hora.IsNull())
            RaiseFieldErrorFmt(&data, QStringLiteral("O campo '%s' não pode ficar em branco."),
                               {QStringLiteral("Data final")});
    };
}

// The base class's columns come first, since the loop looks for two of them to narrow to 16. Names
// are compared as text, not as pointers.
void TFViagemRestricao::CriarCamposItinerario(std::vector<TKyCampoMemoria>& Campos)
{
    TFBaseHorarioRestricao::CriarCamposItinerario(Campos);
    for (TKyCampoMemoria& c : Campos)
        if (QLatin1String(c.Nome) == QLatin1String("Origem_Nome")
            || QLatin1String(c.Nome) == QLatin1String("Destino_Nome"))
            c.Largura = 16;
    Campos.push_back({"DataFinal", ftDate, 0, "Data final", 10});
    Campos.push_back({"HoraFinal", ftTime, 0, "Hora final", 5});
}

void TFViagemRestricao::Preparar()
{
    TFBaseHorarioRestricao::Preparar();
    TEvento& evento = GetEvento();
    // The handlers keep a pointer to the shared event object, so it must outlive this dataset.
    // They are attached after the base class's Preparar, when the columns must already exist.
    cdsItinerario->FieldByName("DataFinal").OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
    cdsItinerario->FieldByName("DataFinal").OnSetText = std::bind_front(&TEvento::DataSetText, &evento);
    cdsItinerario->FieldByName("HoraFinal").OnGetText = std::bind_front(&TEvento::HoraGetText, &evento);
    cdsItinerario->FieldByName("HoraFinal").OnSetText = std::bind_front(&TEvento::HoraSetText, &evento);
}

// The name is looked up among the stops of this trip, not of its schedule.
QString TFViagemRestricao::BuscarNomeSeccionamento(const QString& Codigo)
{
    return NomeParada("ViagemItem", "Viagem_Id", Codigo);
}

bool TFViagemRestricao::LocalizarSeccionamento(TSeccionamento& Dados)
{
    return GetBusca().SeccionamentoViagem(Dados, Dono.Id);
}

void TFViagemRestricao::CarregarItinerarios()
{
    CarregarDe("View_ViagemItem", "Viagem_Id");
}

QStringList TFViagemRestricao::ColunasVariante() const
{
    return {QStringLiteral("DataFinal"), QStringLiteral("HoraFinal")};
}

// Needs at least one marked row, and cancelling the picker changes nothing. A choice of tomorrow
// at 18:30 puts tomorrow in DataFinal and 18:30 in HoraFinal; setting both together keeps the rule
// that BeforePost checks.
void TFViagemRestricao::navItinerarioVencimentoClick()
{
    if (QuantidadeMarcada() < 1)
        RaiseError(QStringLiteral("Marque um ou mais itens."));
    TDateTime valor;
    if (!TKyDateTimeDlg::ClassExecute(QStringLiteral("Vencimento"), valor))
        return;
    AtribuirMarcados({{QStringLiteral("DataFinal"), Variant(valor.datePart())},
                      {QStringLiteral("HoraFinal"), Variant(valor.timePart())}});
}

void TFViagemRestricao::Gravar()
{
    // Tag stays at 1 only while the base class saves. The inner block resets it before the cache
    // is touched, also when saving throws, in which case the cache is left alone.
    Dono.Restricao->Tag = 1;
    {
        const auto marca = qScopeGuard([this] { Dono.Restricao->Tag = 0; });
        TFBaseHorarioRestricao::Gravar();
    }
    if (Dono.Confirmado)
        DM->InvalidarHorarioCache();
}

void AbrirViagemRestricao(const TDonoRestricao& Dono)
{
    std::unique_ptr<TFViagemRestricao> dlg(CreateForm<TFViagemRestricao>());
    dlg->Dono = Dono;
    dlg->Preparar();
    dlg->ShowModal();
}

// The trip's id and its confirmed state are taken when the dialog opens, and Gravar relies on that
// state. The restriction dataset remains the registry's own, so the registry must stay open until
// the dialog closes.
void AbrirViagemRestricao(TFCadViagem* Cadastro)
{
    AbrirViagemRestricao(TDonoRestricao{Cadastro->ViagemAtual(), Cadastro->dsRestricao, Cadastro->Confirmado()});
}
