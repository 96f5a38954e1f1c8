// The scope lists of the coupon registry on the rule lists' engine, its cancellation page and the
// tickets that used it.

#include "uCadCupomDesconto.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridExport.h"
#include "KywwDBNavigator.h"
#include "uCicloRegra.h"
#include "uLayoutPagina.h"
#include "uDetalhePassagem.h"
#include "uServicos.h"

#include <QLayout>
#include <QMenu>

// Def comes in by value, so the options the coupon's lists share can be set on it before it goes
// to the engine, without touching what the caller holds. CriarPaginasListas makes its seven lists
// through here, so an option set here reaches them together, while one that belongs to a single
// list goes in that list's own definition. FListas must exist by then, because the last line
// dereferences it.
TFormCadCupomDesconto::TLista TFormCadCupomDesconto::CriarLista(TDefLista Def)
{
    Def.Dica = "Pressione SHIFT+F3 para localizar";
    // The coupon's lists are under its freeze, a duplicate key the database refuses is named, and a
    // changed row (not an agency's) is logged in its write.
    Def.ChaveDuplicada = true;
    if (Def.Item != TItemLista::Agencia)
        Def.AoAlterar = [](TKyZDataSet& ds) {
            // The entry is logged with the coupon's id, read from the row's own CupomDesconto_Id,
            // not with the id of the list row. The handler captures nothing, so it depends on the
            // data set it is given and on the global DM, not on the form.
            DM->LogSistemaCupomDesconto(ds, ds.FieldByName(QStringLiteral("CupomDesconto_Id")));
        };
    return FListas->Criar(Def);
}

// Builds the pages and data sets but leaves the cancellation's fields and the lists' preparation
// to PrepararListas, which uses FListas and dsCupomDescontoCancelado and so must run after this.
// FCiclo has to be set earlier, since the engine receives the pointer as it is at this moment.
void TFormCadCupomDesconto::CriarPaginasListas()
{
    FListas = new TListasRegra(this, FCiclo);
    // C++ wants designated initialisers in the order in which TDefLista declares its members, so a
    // new option has to go in at its declared place. Options left out keep the default of
    // TDefLista.
    Categoria = CriarLista({.Item = TItemLista::Categoria,
                            .Tabela = "CupomDescontoCategoria",
                            .Titulo = "Categoria",
                            .Subtitulo = "Define as categorias para o cupom de desconto.",
                            .Duplicado = true,
                            .Larguras = {{"TipoVeiculo_Descricao", 90}}});
    Linha = CriarLista({.Item = TItemLista::Linha,
                        .Tabela = "CupomDescontoLinha",
                        .Titulo = "Linha",
                        .Subtitulo = "Define as linhas para o cupom de desconto.",
                        .Duplicado = true,
                        .Larguras = {{"Linha_Codigo", 10}, {"Linha_Descricao", 92}}});
    // A schedule or trip row that names none may be stored and stays in the list.
    Horario = CriarLista(
        {.Item = TItemLista::Horario,
         .Tabela = "CupomDescontoHorario",
         .Titulo = "Horário",
         .Subtitulo = "Define os horários para o cupom de desconto.",
         .Maiusculas = false,
         .ItemOpcional = true,
         .JuncoesExternas = true,
         .NovoSoLocalizador = true,
         .Larguras = {
             {"Linha_Codigo", 10}, {"Horario_HoraSaida", 10}, {"Horario_Sentido", 10}, {"Horario_Descricao", 70}}});
    // A trip takes the same options as a schedule, plus NovaViagem turned off. Its date and time
    // columns come from the trip, but the direction is still the schedule's field,
    // Horario_Sentido.
    Viagem = CriarLista({.Item = TItemLista::Viagem,
                         .Tabela = "CupomDescontoViagem",
                         .Titulo = "Viagem",
                         .Subtitulo = "Define as viagens para o cupom de desconto.",
                         .Maiusculas = false,
                         .ItemOpcional = true,
                         .JuncoesExternas = true,
                         .NovoSoLocalizador = true,
                         .NovaViagem = false,
                         .Larguras = {{"Linha_Codigo", 10},
                                      {"Viagem_DataSaida", 10},
                                      {"Viagem_HoraSaida", 10},
                                      {"Horario_Sentido", 10},
                                      {"Viagem_Descricao", 59}}});
    // A row is a pair of sections, start and end, so code and name appear twice with the same
    // widths, 10 and 40. ItemOpcional keeps its default here, unlike for the schedule and the
    // trip.
    Itinerario = CriarLista(
        {.Item = TItemLista::Itinerario,
         .Tabela = "CupomDescontoItinerario",
         .Titulo = "Itinerário",
         .Subtitulo = "Define os itinerários para o cupom de desconto.",
         .Larguras = {
             {"SeccInicial_Codigo", 10}, {"SeccInicial_Nome", 40}, {"SeccFinal_Codigo", 10}, {"SeccFinal_Nome", 40}}});
    Poltrona = CriarLista({.Item = TItemLista::Poltrona,
                           .Tabela = "CupomDescontoPoltrona",
                           .Titulo = "Poltrona",
                           .Subtitulo = "Define as poltronas para o cupom de desconto."});
    // The section is the agency here: CampoAgencia names Seccionamento and the width is keyed by
    // Seccionamento_Nome, so a rename has to cover both. This is also the item CriarLista tests
    // for, so it gets no AoAlterar from there.
    Agencia = CriarLista({.Item = TItemLista::Agencia,
                          .Tabela = "CupomDescontoAgencia",
                          .Titulo = "Agência",
                          .Subtitulo = "Define as agências para receber o cupom de desconto.",
                          .RotuloAgencia = "Código",
                          .AgenciaQualquer = true,
                          .Larguras = {{"Seccionamento_Nome", 35}},
                          .CampoAgencia = "Seccionamento",
                          .RotuloNomeAgencia = "Seccionamento",
                          .QuantidadeAgencia = true});

    // The detail comes before its page because the page definition reads dtsCupomDescontoCancelado
    // as it stands; the other way round it would receive the null pointer the member starts with.
    // The page's controls are read-only, since the record is shown here and not entered.
    dsCupomDescontoCancelado =
        CriarDetalhe("CupomDescontoCancelado", dtsCupomDescontoCancelado, QStringLiteral("CupomDesconto_Id"));
    // clang-format off
    pagCancelado = MontarPagina(this, {.Name = "pagCancelado", .Title = "Cancelado",
        .Subtitle = "Informações de cancelamento do cupom de desconto.", .Source = dtsCupomDescontoCancelado,
        .Rows = {
            {.Kind = ckEdit, .Name = "edtCanceladoDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtCanceladoUsuario_Id", .Field = "Usuario_Id", .Caption = "Usuário", .Width = 8,
             .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtCanceladoUsuario_Nome", .Field = "Usuario_Nome", .Beside = true,
             .ReadOnly = true},
            {.Kind = ckMemo, .Name = "mmoCanceladoObservacao", .Field = "Observacao",
             .Caption = "Motivo ( Observação )", .ReadOnly = true, .Lines = 4},
        }});
    // MontarPagina hands the created navigator and grid back through the Into pointers. The rest
    // of the method dereferences both, so this call has to stay ahead of it.
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagem",
        .Subtitle = "Passagens que utilizaram o cupom de desconto.", .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
        }});
    // clang-format on
    cdsPassagem = new TKyClientDataSet(this);
    cdsPassagem->setObjectName(QStringLiteral("cdsPassagem"));
    PrepararPassagensCupom(*cdsPassagem);
    dtsPassagem = new TKyDataSource(cdsPassagem, this);
    // Without auto edit, typing in the grid does not switch the data set to edit mode. Together
    // with the read-only grid this keeps the used tickets a plain view.
    dtsPassagem->setAutoEdit(false);
    grdPassagem->setDataSource(dtsPassagem);
    grdPassagem->setReadOnly(true);
    // The footer is a widget of its own: it works from the grid but has to be added to the layout
    // of the grid's parent to get its place on the page. That parent must already have a layout,
    // because layout() returns null otherwise and the next line dereferences it.
    auto* rodape = new TKyDBGridFooter(grdPassagem, grdPassagem->parentWidget());
    grdPassagem->parentWidget()->layout()->addWidget(rodape);
    rodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    // Eight money columns are summed, with two decimals. A new money column needs an entry here to
    // be totalled.
    for (const char* c :
         {"Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaDeEmbarque", "Intermediacao", "Descontos", "TotalPago"})
        rodape->SetSum(QLatin1String(c), QStringLiteral("#,##0.00"));
    {
        TKywwNavButton* b =
            navPassagem->AddButton(QStringLiteral("navPassagemDetalhes"), QStringLiteral("Detalhes da passagem"),
                                   style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->OnClick = [this](QObject*) { navPassagemDetalhesClick(); };
        // Ties the button to the same service that navPassagemDetalhesClick obtains on a click, so
        // a change of service has to be made in both places.
        VincularServico<IDetalhePassagem>(b);
    }
    QMenu* menu = grdPassagem->PrepareContextMenu();
    QAction* exportar = menu->addAction(QStringLiteral("Exportar"));
    KyConnect(exportar, &QAction::triggered, this, [this] {
        TKyExportOptions opcoes;
        opcoes.Aguardar = true;
        KyExportarGrade(*grdPassagem, opcoes);
    });
}

// The cancellation is described by hand because it is not one of the engine's lists; those are
// prepared by the single call at the end.
void TFormCadCupomDesconto::PrepararListas()
{
    // The LEFT JOIN keeps a cancellation whose user is not found in Usuarios: the row still
    // appears, with Usuario_Nome null. An inner join would drop it, and the page would look as if
    // the coupon had not been cancelled. CupomDesconto_Id is described although hidden, because
    // CriarDetalhe was given it as the link to the coupon.
    dsCupomDescontoCancelado->Metadata().Describe(
        {.TableName = "CupomDescontoCancelado",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = CupomDescontoCancelado.Usuario_Id",
         .Order = "CupomDescontoCancelado.Id"},
        {
            {.FieldName = "Id",
             .Origin = "CupomDescontoCancelado.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "CupomDesconto_Id",
             .Origin = "CupomDescontoCancelado.CupomDesconto_Id",
             .DataType = ftInteger,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "DataHoraRegistro",
             .Origin = "CupomDescontoCancelado.DataHoraRegistro",
             .DataType = ftDateTime,
             .DisplayLabel = "Data e hora de registro",
             .Flags = ffReadOnly},
            {.FieldName = "Usuario_Id",
             .Origin = "CupomDescontoCancelado.Usuario_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Usuário",
             .Flags = ffReadOnly},
            {.FieldName = "Usuario_Nome",
             .Origin = "Usuarios.Nome",
             .DataType = ftString,
             .Size = 100,
             .DisplayLabel = "Nome",
             .Flags = ffReadOnly},
            {.FieldName = "Observacao",
             .Origin = "CupomDescontoCancelado.Observacao",
             .DataType = ftString,
             .Size = 255,
             .DisplayLabel = "Motivo ( Observação )",
             .Flags = ffReadOnly},
        });

    FListas->Preparar();
}

void TFormCadCupomDesconto::navPassagemDetalhesClick()
{
    // The button can be pressed with no ticket loaded. There is then no current row to read, so
    // the click does nothing.
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    const auto texto = [this](const char* c) { return cdsPassagem->FieldByName(QLatin1String(c)).AsString(); };
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(
        {.Codigo = texto("Codigo"), .Modelo = texto("Modelo"), .Serie = texto("Serie"), .Bilhete = texto("Bilhete")});
}
