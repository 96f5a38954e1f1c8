#include "uRelCarroTransitoAntigoEstatistico.h"

#include "DataModule.h"
#include "FiltrosTransito.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "RelatoriosTransito.h"
#include "uBusca.h"
#include "uRSClientZeos.h"
#include "uControlesRotulados.h"

#include <QBoxLayout>
#include <QGroupBox>

namespace relCarroTransitoTela {

// The name a code's look-up gives, or its refusal: an empty code clears the name.
void Procurar(TKyComboEdit* Codigo, TKyEdit* Nome, const QString& Sql, const char* Mensagem)
{
    Nome->setText(QString());
    const QString c = Codigo->Text().trimmed();
    if (c.isEmpty())
        return;
    const Variant v = KyScalar(DM->ConnectionLeitura, Sql, {{"Codigo", c}});
    if (v.isNullOrUnassigned())
        RaiseControlErrorFmt(Codigo->Editor(), QString::fromUtf8(Mensagem), {Variant(c)});
    Nome->setText(v.toString());
}

} // namespace relCarroTransitoTela

TFRelCarroTransitoAntigoEstatistica::TFRelCarroTransitoAntigoEstatistica(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using namespace relCarroTransitoTela;
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCarroTransitoAntigoEstatistica"));
    setWindowTitle(QStringLiteral("Relatório"));
    setFixedSize(560, 400);
    pagMestre->setTitle(QStringLiteral("Relatório de estatística de carro em trânsito."));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para emissão do relatório e confirme."));
    pagMestre->setVisibleButtons({K::Start, K::Last, K::Cancel});
    pagMestre->setEnabledButtons({K::Start, K::Last, K::Cancel});
    Assistente->button(K::Start)->setText(QStringLiteral("Resumo"));
    Assistente->button(K::Last)->setText(QStringLiteral("Por agência"));
    pagMestre->onStartButtonClick = [this](bool& stop) {
        stop = true;
        Resumo();
    };
    pagMestre->onLastButtonClick = [this](bool& stop) {
        stop = true;
        PorAgencia();
    };

    auto* painel = new QWidget(pagMestre);
    edtEmpresa_Codigo = EditCodigo(painel, "edtEmpresa_Codigo", "Empresa", 7, 5);
    edtEmpresa_Nome = EditDescricao(painel, "edtEmpresa_Nome");
    edtLinha_Codigo = EditCodigo(painel, "edtLinha_Codigo", "Linha", 7, 5);
    edtLinha_Descricao = EditDescricao(painel, "edtLinha_Descricao");
    edtHorario = EditCodigo(painel, "edtHorario", "Horário", 7);
    edtHorario->setDataType(dtShortTime);
    cbxHorario_Sentido =
        ComboRotulado(painel, "cbxHorario_Sentido", "Sentido", {QStringLiteral("Ida"), QStringLiteral("Volta")}, 8);
    cbxHorario_Sentido->setItemIndex(0);
    edtAgencia_Codigo = EditCodigo(painel, "edtAgencia_Codigo", "Agência", 6, 4);
    edtAgencia_Nome = EditDescricao(painel, "edtAgencia_Nome");
    auto* grpPeriodo = new QGroupBox(QStringLiteral(" Período "), painel);
    edtDataInicial = EditRotulado(grpPeriodo, "edtDataInicial", "Data inicial", 11, dtDate);
    edtDataFinal = EditRotulado(grpPeriodo, "edtDataFinal", "Data final", 11, dtDate);
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());
    LinhasRotuladas(grpPeriodo, {{edtDataInicial, edtDataFinal}});
    LinhasRotuladas(painel, {{edtEmpresa_Codigo, edtEmpresa_Nome},
                             {edtLinha_Codigo, edtLinha_Descricao},
                             {edtHorario, cbxHorario_Sentido},
                             {edtAgencia_Codigo, edtAgencia_Nome},
                             {grpPeriodo}});
    (new QVBoxLayout(pagMestre))->addWidget(painel, 1);

    // Every look-up binds the typed code.
    edtEmpresa_Codigo->OnValidate = [this](QObject*) {
        Procurar(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral(R"(
            SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
             WHERE PessoaEmpresa.Codigo = :Codigo LIMIT 1)"),
                 "Empresa não cadastrada ou indisponível: %s");
    };
    edtEmpresa_Codigo->OnButtonClick = [this](QObject*) {
        TEmpresa e;
        if (!GetBusca().Empresa(e, false))
            return;
        edtEmpresa_Codigo->setText(e.Codigo);
        edtEmpresa_Nome->setText(e.NomeUsual);
        edtEmpresa_Codigo->setValidated(true);
    };
    edtLinha_Codigo->OnValidate = [this](QObject*) {
        Procurar(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral(R"(
            SELECT CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, ''))
              FROM Linha
              LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
              LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
             WHERE Linha.Codigo = :Codigo LIMIT 1)"),
                 "Linha não cadastrada ou indisponível: %s");
    };
    filtrosTransito::BuscarLinha(edtLinha_Codigo, edtLinha_Descricao);
    edtAgencia_Codigo->OnValidate = [this](QObject*) {
        Procurar(edtAgencia_Codigo, edtAgencia_Nome,
                 QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1"),
                 "Agência não cadastrada ou indisponível: %s");
    };
    edtAgencia_Codigo->OnButtonClick = [this](QObject*) {
        TSeccionamento s;
        if (!GetBusca().SeccionamentoAgencia(s, false))
            return;
        edtAgencia_Codigo->setText(s.Codigo);
        edtAgencia_Nome->setText(s.Nome);
        edtAgencia_Codigo->setValidated(true);
    };
    edtHorario->OnButtonClick = [this](QObject*) { edtHorarioButtonClick(); };
}

void TFRelCarroTransitoAntigoEstatistica::edtHorarioButtonClick()
{
    THorario h;
    if (!GetBusca().HorarioLinha(h, edtLinha_Codigo->Text().trimmed()))
        return;
    edtHorario->setAsShortTime(h.HoraSaida);
    edtHorario->setValidated(true);
    cbxHorario_Sentido->setItemIndex(cbxHorario_Sentido->Items().indexOf(h.Sentido));
}

void TFRelCarroTransitoAntigoEstatistica::Imprimir(int Relatorio, bool ComAgencia)
{
    using relTransito::Obrigatorio;
    std::vector<Obrigatorio> campos{{edtEmpresa_Codigo, "Empresa"}};
    if (ComAgencia)
        campos.emplace_back(edtAgencia_Codigo, "Agência");
    campos.insert(campos.end(), {{edtLinha_Codigo, "Linha"},
                                 {edtHorario, "Horário"},
                                 {edtDataInicial, "Data inicial"},
                                 {edtDataFinal, "Data final"}});
    relTransito::Verificar(campos, edtDataInicial, edtDataFinal);
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    rs.ParamByName("parEmpresaCodigo").setAsString(edtEmpresa_Codigo->Text().trimmed());
    if (ComAgencia)
        rs.ParamByName("parAgenciaCodigo").setAsString(edtAgencia_Codigo->Text().trimmed());
    rs.ParamByName("parLinhaCodigo").setAsString(edtLinha_Codigo->Text().trimmed());
    rs.ParamByName("parHorarioSaida").setAsTime(edtHorario->AsShortTime());
    rs.ParamByName("parSentido")
        .setAsString(cbxHorario_Sentido->Text().compare(QStringLiteral("Ida"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("1")
                         : QStringLiteral("2"));
    rs.ParamByName("parDataInicial").setAsString(relTransito::DataSQL(edtDataInicial->AsDate()));
    rs.ParamByName("parDataFinal").setAsString(relTransito::DataSQL(edtDataFinal->AsDate()));
    rs.Execute();
}

void TFRelCarroTransitoAntigoEstatistica::Resumo()
{
    Imprimir(132, false);
}

void TFRelCarroTransitoAntigoEstatistica::PorAgencia()
{
    Imprimir(118, true);
}

TFRelCarroTransitoAntigoEstatistica* ExibirRelCarroTransitoAntigoEstatistico()
{
    return ShowForm<TFRelCarroTransitoAntigoEstatistica>(nullptr);
}
