/*
 * Narrows the shared write-off screen to destruction, where the stock point has to be a depot. A
 * new record starts with the session's section from the base field defaults, and a handler clears
 * it when that section is of another type. A typed code goes through the depot lookup.
 */
#include "uBaixaDestruicao.h"

#include "DataModule.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "uEvento.h"

TFBaixaDestruicao::TFBaixaDestruicao(QWidget* AOwner) : TFBaseBaixaEstoque(AOwner, TMotivoBaixa::Destruicao)
{
    setObjectName(QStringLiteral("FBaixaDestruicao"));
    setWindowTitle(QStringLiteral("Destruição"));
}

void TFBaixaDestruicao::FormCreate()
{
    TFBaseBaixaEstoque::FormCreate();
    AbrirMotivo();
    // Only a depot destroys forms: a user elsewhere chooses one.
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        const QString tipo =
            KyScalar(*dsMestre->Connection(), QStringLiteral("SELECT Tipo FROM Seccionamento WHERE Codigo = :Codigo"),
                     {{"Codigo", GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo"))}})
                .toString();
        // A code with no section gives an empty text, which also differs from the depot type, so
        // the fields are cleared then too.
        if (tipo.compare(QStringLiteral("Depósito"), Qt::CaseInsensitive) != 0)
            for (const char* c : {"Seccionamento_Id", "Seccionamento_Codigo", "Seccionamento_Nome"})
                dsMestre->ForceValue(QLatin1String(c), Variant::null());
    });
}

void TFBaixaDestruicao::Seccionamento_CodigoSetText(Field&, const QString& Text)
{
    GetEvento().SeccionamentoDepSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                        QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                        Text, false);
}

TFBaixaDestruicao* ExibirBaixaDestruicao()
{
    return ShowForm<TFBaixaDestruicao>(nullptr);
}
