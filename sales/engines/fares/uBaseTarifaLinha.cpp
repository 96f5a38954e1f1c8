#include "uBaseTarifaLinha.h"

#include "DataModule.h"
#include "FiltroItinerario.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uControlesRotulados.h"

#include <QBoxLayout>

namespace {

// A read-only edit with its caption above it, as wide as that many characters (0: it stretches).
TKyEdit* editLeitura(QWidget* pai, const char* nome, const char* legenda, int caracteres)
{
    TKyEdit* e = EditDescricao(pai, nome);
    e->setFocusPolicy(Qt::NoFocus);
    e->Editor()->setFocusPolicy(Qt::NoFocus);
    if (legenda) {
        e->setLabelPos(poTopLeft);
        e->setLabelCaption(QString::fromUtf8(legenda));
    }
    if (caracteres > 0) {
        e->setFixedWidth(LarguraCaracteres(e, caracteres));
        e->setSizePolicy(QSizePolicy::Fixed, e->sizePolicy().verticalPolicy());
    }
    return e;
}

} // namespace

QString MensagemCampoEmBranco(const QString& Legenda)
{
    return QStringLiteral("O campo '%1' não pode ficar em branco.").arg(Legenda);
}

TFBaseTarifaLinha::TFBaseTarifaLinha(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    pnlParametros = new QWidget(pagMestre);
    pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    QWidget* p = pnlParametros;
    edtLinha_Codigo = EditCodigo(p, "edtLinha_Codigo", "Linha", 6, 5);
    edtLinha_Descricao = EditDescricao(p, "edtLinha_Descricao");
    edtEmpresa_Codigo = editLeitura(p, "edtEmpresa_Codigo", "Empresa", 6);
    edtEmpresa_Nome = editLeitura(p, "edtEmpresa_Nome", nullptr, 0);
    edtPoderConcedente_Id = editLeitura(p, "edtPoderConcedente_Id", "Poder concedente", 6);
    edtPoderConcedente_Descricao = editLeitura(p, "edtPoderConcedente_Descricao", nullptr, 0);
    edtOrigem_Codigo = EditCodigo(p, "edtOrigem_Codigo", "Origem", 5, 4);
    edtOrigem_Nome = EditDescricao(p, "edtOrigem_Nome");
    edtDestino_Codigo = EditCodigo(p, "edtDestino_Codigo", "Destino", 5, 4);
    edtDestino_Nome = EditDescricao(p, "edtDestino_Nome");
    edtEmbarque_Codigo = EditCodigo(p, "edtEmbarque_Codigo", "Embarque", 5, 4);
    edtEmbarque_Nome = EditDescricao(p, "edtEmbarque_Nome");
    edtDesembarque_Codigo = EditCodigo(p, "edtDesembarque_Codigo", "Desembarque", 5, 4);
    edtDesembarque_Nome = EditDescricao(p, "edtDesembarque_Nome");
    edtTipoVeiculo_Id = EditCodigo(p, "edtTipoVeiculo_Id", "Tipo de veículo", 6);
    edtTipoVeiculo_Id->setDataType(dtInteger);
    edtTipoVeiculo_Descricao = EditDescricao(p, "edtTipoVeiculo_Descricao");

    const int legenda = AlturaLegenda(p);
    layParametros = new QVBoxLayout(p);
    layParametros->setContentsMargins(8, legenda + 4, 8, 8);
    layParametros->setSpacing(legenda + 6);
    auto linha = [this](std::initializer_list<QWidget*> controles) {
        auto* l = new QHBoxLayout;
        l->setSpacing(6);
        for (QWidget* c : controles)
            l->addWidget(c);
        layParametros->addLayout(l);
        return l;
    };
    layLinha = linha({edtLinha_Codigo, edtLinha_Descricao});
    layEmpresa = linha({edtEmpresa_Codigo, edtEmpresa_Nome, edtPoderConcedente_Id, edtPoderConcedente_Descricao});
    layOrigemDestino = linha({edtOrigem_Codigo, edtOrigem_Nome, edtDestino_Codigo, edtDestino_Nome});
    layEmbarqueDesembarque = linha({edtEmbarque_Codigo, edtEmbarque_Nome, edtDesembarque_Codigo, edtDesembarque_Nome});
    layTipoVeiculo = linha({edtTipoVeiculo_Id, edtTipoVeiculo_Descricao});
    layParametros->addStretch(1);
    auto* pagina = new QVBoxLayout(pagMestre);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addWidget(p, 1);
    setActiveControl(edtLinha_Codigo->Editor());

    edtLinha_Codigo->OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); };
    edtLinha_Codigo->OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); };
    edtTipoVeiculo_Id->OnValidate = [this](QObject*) { edtTipoVeiculo_IdValidate(); };
    edtTipoVeiculo_Id->OnButtonClick = [this](QObject*) { edtTipoVeiculo_IdButtonClick(); };
    for (auto [codigo, nome] : {std::pair{edtOrigem_Codigo, edtOrigem_Nome},
                                {edtDestino_Codigo, edtDestino_Nome},
                                {edtEmbarque_Codigo, edtEmbarque_Nome},
                                {edtDesembarque_Codigo, edtDesembarque_Nome}}) {
        codigo->OnValidate = [this, codigo, nome](QObject*) { secaoValidate(codigo, nome); };
        codigo->OnButtonClick = [this, codigo, nome](QObject*) { secaoButtonClick(codigo, nome); };
    }
}

void TFBaseTarifaLinha::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    edtLinha_Codigo->setText(l.Codigo);
    edtLinha_Codigo->Validate();
}

void TFBaseTarifaLinha::edtLinha_CodigoValidate()
{
    const QString codigo = edtLinha_Codigo->Text().trimmed();
    if (codigo.isEmpty()) {
        for (TKyEdit* e : {edtLinha_Descricao, edtEmpresa_Codigo, edtEmpresa_Nome, edtPoderConcedente_Id,
                           edtPoderConcedente_Descricao})
            e->setText(QString());
        return;
    }
    const std::optional<TLinhaFiltro> linha = LinhaPorCodigo(DM->Connection, codigo);
    if (!linha && FRecusarLinhaDesconhecida)
        RaiseControlError(edtLinha_Codigo->Editor(),
                          QStringLiteral("Linha não cadastrada ou indisponível: %1").arg(edtLinha_Codigo->Text()));
    const TLinhaFiltro l = linha.value_or(TLinhaFiltro{});
    edtLinha_Descricao->setText(l.Descricao);
    edtEmpresa_Codigo->setText(l.Empresa_Codigo);
    edtEmpresa_Nome->setText(l.Empresa_Nome);
    edtPoderConcedente_Id->setText(linha && l.PoderConcedente_Id ? QString::number(l.PoderConcedente_Id) : QString());
    edtPoderConcedente_Descricao->setText(l.PoderConcedente_Descricao);
    if (FRecusarLinhaDesconhecida) {
        edtTipoVeiculo_Id->setText(QString());
        edtTipoVeiculo_Descricao->setText(QString());
    } else {
        edtTipoVeiculo_Id->setValidated(false);
        edtTipoVeiculo_Id->Validate();
    }
}

void TFBaseTarifaLinha::edtTipoVeiculo_IdButtonClick()
{
    TTipoVeiculoLinha t;
    if (!GetBusca().TipoVeiculoLinha(t, edtLinha_Codigo->Text()))
        return;
    edtTipoVeiculo_Id->setAsInteger(t.TipoVeiculo.Id);
    edtTipoVeiculo_Descricao->setText(t.TipoVeiculo.Descricao);
    edtTipoVeiculo_Id->setValidated(true);
}

void TFBaseTarifaLinha::edtTipoVeiculo_IdValidate()
{
    if (edtTipoVeiculo_Id->IsNull()) {
        edtTipoVeiculo_Descricao->setText(QString());
        return;
    }
    edtTipoVeiculo_Descricao->setText(
        KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT TipoVeiculo.Descricao_Empresa
          FROM Linha
          JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
         WHERE Linha.Codigo = :Linha_Codigo AND TipoVeiculo.Id = :TipoVeiculo_Id
         LIMIT 1)"),
                 {{"Linha_Codigo", edtLinha_Codigo->Text()}, {"TipoVeiculo_Id", edtTipoVeiculo_Id->AsInteger()}})
            .toString());
}

void TFBaseTarifaLinha::secaoButtonClick(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    TSeccionamento s;
    if (!GetBusca().SeccionamentoLinha(s, edtLinha_Codigo->Text()))
        return;
    Codigo->setText(s.Codigo);
    Nome->setText(s.Nome);
    Codigo->setValidated(true);
}

void TFBaseTarifaLinha::secaoValidate(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    const QString codigo = Codigo->Text();
    Nome->setText(codigo.isEmpty()
                      ? QString()
                      : KyScalar(DM->Connection,
                                 QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1"),
                                 {{"Codigo", codigo}})
                            .toString());
}
