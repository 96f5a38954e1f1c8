/*
 * Adapts the base restriction wizard to one schedule: it supplies the stop lookups and the
 * itinerary source, and adds a duration column. The user marks itineraries and gives them one
 * duration through the extra navigator button. The lookups and the itinerary load are tied to the
 * schedule through Dono, so AbrirHorarioRestricao assigns it before Preparar and shows the dialog
 * last.
 */
#include "uHorarioRestricao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uEvento.h"

#include <QStyle>

#include <memory>

TFHorarioRestricao::TFHorarioRestricao(QWidget* AOwner) : TFBaseHorarioRestricao(AOwner)
{
    setObjectName(QStringLiteral("FHorarioRestricao"));
    setWindowTitle(QStringLiteral("Adicionar restrições ao horário"));
    navItinerarioDuracao = navItinerario->AddButton(QStringLiteral("navItinerarioDuracao"), QStringLiteral("Duração"),
                                                    style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navItinerarioDuracao->setToolTip(QStringLiteral("Duração da restrição"));
    navItinerarioDuracao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navItinerarioDuracao->OnClick = [this](QObject*) { navItinerarioDuracaoClick(); };
}

void TFHorarioRestricao::CriarCamposItinerario(std::vector<TKyCampoMemoria>& Campos)
{
    TFBaseHorarioRestricao::CriarCamposItinerario(Campos);
    Campos.push_back({"Duracao", ftInteger, 0, "Duração", 5});
}

void TFHorarioRestricao::Preparar()
{
    TFBaseHorarioRestricao::Preparar();
    TEvento& evento = GetEvento();
    // Both handlers hold a pointer to the object GetEvento() returned by reference, so that object
    // has to outlive the field. They are attached after the base Preparar because FieldByName
    // needs the column to exist.
    cdsItinerario->FieldByName("Duracao").OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
    cdsItinerario->FieldByName("Duracao").OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento);
}

QString TFHorarioRestricao::BuscarNomeSeccionamento(const QString& Codigo)
{
    return NomeParada("HorarioItem", "Horario_Id", Codigo);
}

bool TFHorarioRestricao::LocalizarSeccionamento(TSeccionamento& Dados)
{
    return GetBusca().SeccionamentoHorario(Dados, Dono.Id);
}

void TFHorarioRestricao::CarregarItinerarios()
{
    CarregarDe("View_HorarioItem", "Horario_Id");
}

QStringList TFHorarioRestricao::ColunasVariante() const
{
    return {QStringLiteral("Duracao")};
}

void TFHorarioRestricao::navItinerarioDuracaoClick()
{
    // Checked before the duration is asked for, so the user never types a value that has no row to
    // go to.
    if (QuantidadeMarcada() < 1)
        RaiseError(QStringLiteral("Marque um ou mais itens."));
    int minutos = 0;
    if (!TKyMinuteDlg::ClassExecute(QStringLiteral("Duração"), QStringLiteral("Tempo"), minutos))
        return;
    AtribuirMarcados({{QStringLiteral("Duracao"), Variant(minutos)}});
}

void AbrirHorarioRestricao(const TDonoRestricao& Dono)
{
    std::unique_ptr<TFHorarioRestricao> dlg(CreateForm<TFHorarioRestricao>());
    dlg->Dono = Dono;
    dlg->Preparar();
    dlg->ShowModal();
}

void AbrirHorarioRestricao(TFCadHorario* Cadastro)
{
    // The three values are matched to TDonoRestricao by position, so a change in that type's order
    // has to be repeated here.
    AbrirHorarioRestricao(
        TDonoRestricao{Cadastro->HorarioAtual(), Cadastro->dsHorarioRestricao, Cadastro->Confirmado()});
}
