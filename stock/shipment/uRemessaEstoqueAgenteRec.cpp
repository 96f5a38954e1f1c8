/*
 * Lets a receiving section take in agent shipments that are confirmed, not yet received and not
 * reversed. The shared base supplies the query, its agent parameter and the object that carries
 * out the receipt, while the wizard itself comes from TFBaseRemessaEstoqueRec.
 * AgenteDestino_Codigo is where the two screens part: one returns the code on its first page, the
 * other keeps the empty default. That value decides whether the query looks for one agent's
 * shipments or for those with no destination agent.
 */
#include "uRemessaEstoqueAgenteRec.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "RemessaEstoqueAgente.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

TFBaseRemessaEstoqueAgenteRec::TFBaseRemessaEstoqueAgenteRec(QWidget* AOwner) : TFBaseRemessaEstoqueRec(AOwner)
{
    MontarPagina(this, {.Name = "pagItem",
                        .Rows = {LinhaLeitura({.Name = "edtRemessa_AgenteOrigem",
                                               .Field = "AgenteOrigem",
                                               .Caption = "Agente de origem",
                                               .Source = dtsRemessa,
                                               .Into = &edtRemessa_AgenteOrigem})}});
}

// The agent test has two forms. With a NULL code only shipments without a destination agent match;
// with a code, the employee having it must be the destination, and an unknown code matches nothing
// because the subquery yields NULL. The origin agent is a LEFT JOIN, so shipments sent from the
// agency's own stock are listed too. A NULL Filtro_Id lists all candidates, a value narrows them
// to one.
QString TFBaseRemessaEstoqueAgenteRec::SqlRemessa() const
{
    return QStringLiteral(R"(
        SELECT RemessaEstoqueAgente.Id, RemessaEstoqueAgente.DataRemessa, RemessaEstoqueAgente.HoraRemessa,
               AgenteOrigem.NomeUsual AS AgenteOrigem
          FROM RemessaEstoqueAgente
          JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueAgente.Seccionamento_Id
          LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
         WHERE RemessaEstoqueAgente.Confirmada <> 0
           AND RemessaEstoqueAgente.DataRecebimento IS NULL
           AND Destino.Codigo = :SeccDestino_Codigo
           AND IF(:AgenteDestino_Codigo IS NULL, RemessaEstoqueAgente.Pessoa_Id_AgenteDestino IS NULL,
                  RemessaEstoqueAgente.Pessoa_Id_AgenteDestino =
                      (SELECT PessoaFuncionario.Pessoa_Id FROM PessoaFuncionario
                        WHERE PessoaFuncionario.Codigo = :AgenteDestino_Codigo LIMIT 1))
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaEstoqueAgente
                           WHERE EstornoRemessaEstoqueAgente.RemessaEstoqueAgente_Id = RemessaEstoqueAgente.Id)
           AND (:Filtro_Id IS NULL OR RemessaEstoqueAgente.Id = :Filtro_Id)
         ORDER BY RemessaEstoqueAgente.Id)");
}

void TFBaseRemessaEstoqueAgenteRec::ParametrosRemessa(SqlBinds& Binds) const
{
    // An empty or blank code must go out as NULL, not as an empty string, or the query would take
    // the branch that searches for an employee.
    const QString agente = AgenteDestino_Codigo().trimmed();
    Binds.push_back({"AgenteDestino_Codigo", agente.isEmpty() ? Variant() : Variant(agente), ftString});
}

std::unique_ptr<TBaseRecebimentoRemessa> TFBaseRemessaEstoqueAgenteRec::CriarRecebimento()
{
    return std::make_unique<TRecebimentoRemessaAgente>(DM->Connection, edtSeccDestino_Codigo->Text().trimmed());
}

void TFBaseRemessaEstoqueAgenteRec::QRemessaAfterOpen()
{
    TFBaseRemessaEstoqueRec::QRemessaAfterOpen();
    Field& f = QRemessa->FieldByName("AgenteOrigem");
    f.setDisplayLabel(QStringLiteral("Agente de origem"));
    f.setDisplayWidth(40);
}

// The base runs first and gets ToPage by reference, so the test below sees the page it finally
// settled on.
void TFBaseRemessaEstoqueAgenteRec::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseRemessaEstoqueRec::AssistenteActivePageChanging(ToPage);
    // Agent shipments carry no validity date.
    if (ToPage == pagItem)
        cdsItem->FieldByName("DataValidade").setVisible(false);
}

TFRemessaEstoqueAgenteRec::TFRemessaEstoqueAgenteRec(QWidget* AOwner) : TFBaseRemessaEstoqueAgenteRec(AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueAgenteRec"));
    setWindowTitle(QStringLiteral("Recebimento de remessa para agente"));
    edtSeccDestino_Codigo->setLabelCaption(QStringLiteral("Agência"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows =
        LinhasCodigoNome({.Name = "edtAgenteDestino_Codigo", .Caption = "Agente de destino",
                          .Into = &edtAgenteDestino_Codigo},
                         "edtAgenteDestino_Nome", &edtAgenteDestino_Nome)});
    // clang-format on
    LigarCodigo(edtAgenteDestino_Codigo, {edtAgenteDestino_Nome}, ligacaoCodigo::Funcionario());
}

void TFRemessaEstoqueAgenteRec::FormCreate()
{
    TFBaseRemessaEstoqueAgenteRec::FormCreate();
    // A user kept to himself receives only as his own employee.
    if (!DM->ActionList.Permitido("actNaoRestringirUsuario")) {
        // Without the permission the code can be neither typed, reached by keyboard nor searched;
        // the value set below is then the one used.
        edtAgenteDestino_Codigo->setReadOnly(true);
        edtAgenteDestino_Codigo->setFocusPolicy(Qt::NoFocus);
        edtAgenteDestino_Codigo->setButtonVisible(false);
    }
    // The user's own employee is filled in for everyone, but a user with the permission can still
    // change it.
    const estoque::TFuncionarioUsuario eu =
        estoque::FuncionarioDoUsuario(DM->Connection, GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt());
    edtAgenteDestino_Codigo->setText(eu.Codigo);
    edtAgenteDestino_Nome->setText(eu.NomeUsual);
    // Code and name were set together here, so the code is marked as already checked.
    edtAgenteDestino_Codigo->setValidated(true);
}

QString TFRemessaEstoqueAgenteRec::AgenteDestino_Codigo() const
{
    return edtAgenteDestino_Codigo->Text();
}

// Validate comes before the reads so that the name belongs to the code now typed. A blank code and
// a code that found no employee get different messages; the empty name is what reveals the second
// case.
void TFRemessaEstoqueAgenteRec::VerificarParametros()
{
    TFBaseRemessaEstoqueAgenteRec::VerificarParametros();
    edtAgenteDestino_Codigo->Validate();
    const QString codigo = edtAgenteDestino_Codigo->Text().trimmed();
    if (codigo.isEmpty())
        RaiseControlErrorFmt(edtAgenteDestino_Codigo->Editor(), estoque::SCampoEmBranco,
                             {QStringLiteral("Agente de destino")});
    if (edtAgenteDestino_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtAgenteDestino_Codigo->Editor(),
                             QStringLiteral("Funcionário não cadastrado ou indisponível: %s"), {codigo});
}

// AgenteDestino_Codigo is not overridden, so its empty result becomes NULL and the query offers
// the shipments addressed to the agency itself.
TFRemessaEstoqueAgenteAgenciaRec::TFRemessaEstoqueAgenteAgenciaRec(QWidget* AOwner)
    : TFBaseRemessaEstoqueAgenteRec(AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueAgenteAgenciaRec"));
    setWindowTitle(QStringLiteral("Recebimento de remessa de estoque de agente para agência"));
}

TFRemessaEstoqueAgenteRec* ExibirRemessaEstoqueAgenteRec()
{
    return ShowForm<TFRemessaEstoqueAgenteRec>(nullptr);
}

TFRemessaEstoqueAgenteAgenciaRec* ExibirRemessaEstoqueAgenteAgenciaRec()
{
    return ShowForm<TFRemessaEstoqueAgenteAgenciaRec>(nullptr);
}
