/*
 * Shows a modal grid of one person's addresses and gives back the id of the row confirmed.
 * EscolherEnderecoOpcional drives it in a fixed order: it sets Pessoa_Id, calls Preparar, which
 * builds the query from that id, and then shows the window. The current row of dsMestre is the
 * choice, read after the window ends and before the dialog is freed.
 */
#include "uEnderecoOpcionalAntifraude.h"

#include "Exception.h"
#include "KyDBGrid.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QLabel>

#include <memory>

TFEnderecoOpcionalAntifraude::TFEnderecoOpcionalAntifraude(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FEnderecoOpcionalAntifraude"));
    setWindowTitle(QStringLiteral("Endereços opcionais"));
    resize(900, 420);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Endereços vinculados ao cliente",
                        .Subtitle = "Escolha o endereço do titular do cartão que será utilizado nesta transação.",
                        .VisibleButtons = {K::Finish, K::Cancel},
                        .EnabledButtons = {K::Finish, K::Cancel}});
    Assistente->button(K::Finish)->setText(QStringLiteral("&Concluir"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("&Fechar"));
    // Of the navigator only the delete button.
    for (int i = 0; i < navMestre->ButtonCount(); ++i)
        navMestre->Buttons(i)->setVisible(navMestre->Buttons(i) == navMestreExcluir);
    lblAviso = new QLabel(SAvisoEndereco, pagMestre);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    QFont fonte = lblAviso->font();
    fonte.setBold(true);
    lblAviso->setFont(fonte);
    lblAviso->setStyleSheet(QStringLiteral("color: red;"));
    // Inserting at the grid's own index pushes the grid down, so the warning stands right above
    // it.
    layMestre->insertWidget(layMestre->indexOf(Grid), lblAviso);
    Grid->setReadOnly(true);
    // A double click confirms like the finish button, except on an empty list, where it does
    // nothing.
    Grid->OnDblClick = [this](TDBGrid&) {
        if (!dsMestre->IsEmpty())
            setModalResult(mrOk);
    };
}

void TFEnderecoOpcionalAntifraude::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Kept in a local variable because Describe receives a bare pointer to these bytes; a
    // temporary would be gone before the call. Pessoa_Id must be set by now, since its initial 0
    // would become the filter. The joins below are all LEFT JOINs, so an address without a
    // locality is still listed.
    const QByteArray filtro = (QStringLiteral("PessoaEndereco.Pessoa_Id = ") + QString::number(Pessoa_Id)).toUtf8();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "PessoaEndereco",
        .Joins = "LEFT JOIN Localidade ON Localidade.Id = PessoaEndereco.Localidade_Id"
                 " LEFT JOIN LocalidadeCEP ON LocalidadeCEP.Id = PessoaEndereco.LocalidadeCEP_Id"
                 " LEFT JOIN UF ON UF.Id = Localidade.UF_Id"
                 " LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                 " LEFT JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id",
        .Filter = filtro.constData(), .Order = "PessoaEndereco.Tipo, PessoaEndereco.Id"}, {
        {.FieldName = "Id", .Origin = "PessoaEndereco.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Logradouro", .Origin = "PessoaEndereco.Logradouro", .DataType = ftString,
         .DisplayLabel = "Logradouro", .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "Bairro", .Origin = "PessoaEndereco.Bairro", .DataType = ftString, .DisplayLabel = "Bairro",
         .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "Numero", .Origin = "PessoaEndereco.Numero", .DataType = ftString, .DisplayLabel = "Número",
         .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "CEP", .Origin = "PessoaEndereco.CEP", .DataType = ftString, .DisplayLabel = "CEP",
         .Flags = ffReadOnly},
        {.FieldName = "Localidade", .Origin = "Localidade.Nome", .DataType = ftString, .DisplayLabel = "Localidade",
         .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "UF", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF", .Flags = ffReadOnly},
        {.FieldName = "Pais", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "País", .Flags = ffReadOnly},
    });
    // clang-format on
    dsMestre->Open();
}

int EscolherEnderecoOpcional(int Pessoa_Id, const QString& Nome)
{
    // The smart pointer frees the window on each way out, the EAbort below included.
    std::unique_ptr<TFEnderecoOpcionalAntifraude> dlg(CreateForm<TFEnderecoOpcionalAntifraude>());
    dlg->Pessoa_Id = Pessoa_Id;
    dlg->Preparar();
    // Adds the person's name to the title, so that for "ANA" it ends in " [ANA]".
    dlg->pagMestre->setTitle(dlg->pagMestre->title() + QStringLiteral(" [") + Nome + QLatin1Char(']'));
    // A confirmation without a row chose nothing.
    if (dlg->ShowModal() != mrOk || dlg->dsMestre->IsEmpty())
        throw EAbort();
    // The dialog is still alive here, so its dataset can be read although the window has ended.
    // The list can become empty while the window is open, because rows can be deleted in it, which
    // is why the test above looks again.
    return dlg->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}
